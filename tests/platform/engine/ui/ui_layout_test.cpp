/*
 * Checks how interface objects get their screen rectangles and which button a click reaches. The
 * first two tests call the layout functions with plain numbers and need no engine. The others load
 * one scene through a shared fixture and query it at a chosen window size. Results are matched by
 * object path, so renaming or moving an object in the scene changes what is expected here.
 * Coordinates are pixels, with y growing downwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/engine/ui/ui_layout.hpp"
#include "platform/engine/ui/ui_module.hpp"

namespace kw::engine::testing {
namespace {

const std::string kUiDir = std::string(KESTREL_FIXTURE_DIR) + "/ui/";

// The anchors pick a point or span of the parent, the position offsets the pivot from there, and
// the size extends around the pivot. In the top right case the pivot lands at (1280 - 24, 0 + 24)
// = (1256, 24) and is the child's own top right corner, so 64 x 56 reaches left and down: (1192,
// 24) to (1256, 80).
TEST(UiLayout, ChildRectanglesFollowAnchorsPivotPositionAndSize) {
    struct Case {
        const char* what;
        // Where both anchors agree on an axis, size is the full size; where they differ, it is
        // added to the span between them. The stretched case is 1280 - 40 = 1240 wide.
        glm::vec2 anchor_min, anchor_max, pivot, position, size;
        // Multiplies position and size, not the parent. At 1.5 the centre moves down by 75 to 435
        // and the height becomes 150, which gives 360 to 510.
        float scale;
        ScreenRect expected;
    };
    const ScreenRect parent{{0, 0}, {1280, 720}};
    const Case cases[] = {
        {"centred point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         1.0f,
         {{540, 310}, {740, 410}}},
        {"moved from the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 50},
         {200, 100},
         1.0f,
         {{540, 360}, {740, 460}}},
        {"top right corner, pivot in its corner",
         {1, 0},
         {1, 0},
         {1, 0},
         {-24, 24},
         {64, 56},
         1.0f,
         {{1192, 24}, {1256, 80}}},
        {"stretched across the top, inset",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 10},
         {-40, 30},
         1.0f,
         {{20, 10}, {1260, 40}}},
        {"scaled by 1.5",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 50},
         {200, 100},
         1.5f,
         {{490, 360}, {790, 510}}},
        {"a negative size is no size",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 10},
         {-50, -50},
         1.0f,
         {{10, 10}, {10, 10}}},
    };
    for (const Case& c : cases) {
        const ScreenRect r =
            layout_rect(parent, c.anchor_min, c.anchor_max, c.pivot, c.position, c.size, c.scale);
        EXPECT_EQ(r.min, c.expected.min) << c.what;
        EXPECT_EQ(r.max, c.expected.max) << c.what;
    }
}

// The smaller of width / 1280 and height / 720 wins, so the whole reference canvas fits: 1280 x
// 1024 gives min(1, 1.42) = 1. An empty window gives 0.
TEST(UiLayout, TheReferenceCanvasScalesEvenlyToTheWindow) {
    EXPECT_FLOAT_EQ(canvas_scale({1280, 720}), 1.0f);
    EXPECT_FLOAT_EQ(canvas_scale({1920, 1080}), 1.5f);
    EXPECT_FLOAT_EQ(canvas_scale({1280, 1024}), 1.0f);  // narrower than 16:9: width decides
    EXPECT_FLOAT_EQ(canvas_scale({2560, 720}), 1.0f);   // wider: height decides
    EXPECT_FLOAT_EQ(canvas_scale({0, 0}), 0.0f);
}

class UiLayoutScene : public ::testing::Test {
protected:
    // The component types are registered before the scene that uses them is loaded.
    void SetUp() override {
        ui_module().register_types();
        engine.load_scene_now(kUiDir + "layout.json");
    }
    Engine engine;
};

TEST_F(UiLayoutScene, NestedRectanglesAreLaidOutInTheirParentsAtTheWindowScale) {
    const auto elements = ui_elements(engine, {1920, 1080});
    auto rect_of = [&](const std::string& path) {
        for (const auto& e : elements) {
            if (e.object->path() == path)
                return e.rect;
        }
        // A missing path is reported by name and yields an empty rectangle, so the remaining
        // checks still run.
        ADD_FAILURE() << path << " is not drawn";
        return ScreenRect{};
    };
    // The card is 400 x 300 reference pixels in the middle: 600 x 450 at 1920 x 1080.
    EXPECT_EQ(rect_of("Popup/Panel/Card").min, glm::vec2(660, 315));
    EXPECT_EQ(rect_of("Popup/Panel/Card").max, glm::vec2(1260, 765));
    // Stretched along the card's bottom edge, inset by 10 reference pixels each side.
    EXPECT_EQ(rect_of("Popup/Panel/Card/Ok").min, glm::vec2(675, 675));
    // The right and bottom insets are 10 x 1.5 = 15 pixels: 1260 - 15 = 1245 and 765 - 15 = 750.
    EXPECT_EQ(rect_of("Popup/Panel/Card/Ok").max, glm::vec2(1245, 750));
    // No layout: the object fills its parent.
    EXPECT_EQ(rect_of("Popup/Panel").max, glm::vec2(1920, 1080));
}

TEST_F(UiLayoutScene, ElementsComeInCanvasSortOrderAndLeaveOutInactiveObjects) {
    std::vector<std::string> paths;
    for (const auto& e : ui_elements(engine, {1280, 720}))
        paths.push_back(e.object->path());
    // Each parent comes before its children and each canvas as one block, so a later entry lies
    // over an earlier one.
    const std::vector<std::string> expected = {"Under",
                                               "Under/Everywhere",
                                               "Hud",
                                               "Hud/Fire",
                                               "Popup",
                                               "Popup/Panel",
                                               "Popup/Panel/Card",
                                               "Popup/Panel/Card/Ok",
                                               "Popup/Panel/Card/Locked"};
    EXPECT_EQ(paths, expected);
}

TEST_F(UiLayoutScene, AClickPressesTheTopmostButtonAndNothingThroughWhatCoversIt) {
    struct Case {
        glm::vec2 pointer;
        const char* button;
    };
    const auto expect = [&](const char* when, std::initializer_list<Case> cases) {
        for (const Case& c : cases)
            EXPECT_EQ(button_at(engine, {1280, 720}, c.pointer), c.button)
                << when << ": " << c.pointer.x << "," << c.pointer.y;
    };
    expect("popup shown", {
                              {{640, 475}, "Popup/Panel/Card/Ok"},
                              {{640, 245}, ""},   // the locked button takes its click
                              {{1200, 650}, ""},  // under the popup's dimmed backdrop
                          });
    // With the backdrop letting clicks through, Fire on the canvas below is reached, while the
    // locked button still swallows its own.
    engine.find_path("Popup/Panel")->get_component<Image>()->raycast_target = false;
    expect("backdrop no raycast target", {{{1200, 650}, "Hud/Fire"}, {{640, 245}, ""}});
    // Put back so that the next check depends on the alpha alone.
    engine.find_path("Popup/Panel")->get_component<Image>()->raycast_target = true;
    engine.find_path("Popup/Panel")->get_component<Image>()->color.a = 0.0f;
    expect("backdrop invisible", {{{1200, 650}, "Hud/Fire"}, {{640, 245}, ""}});
    // Deactivating the canvas takes its children with it, the locked button included, so (640,
    // 245) now falls through to the lowest canvas.
    engine.find_path("Popup")->set_active(false);
    expect("popup gone", {
                             {{640, 245}, "Under/Everywhere"},
                             {{1200, 650}, "Hud/Fire"},
                             {{1160, 600}, "Hud/Fire"},          // top left corner is inside
                             {{1260, 700}, "Under/Everywhere"},  // bottom right is outside
                         });
    // With nothing left at the point the answer is an empty path, the same as for a swallowed
    // click.
    engine.find_path("Under")->set_active(false);
    expect("nothing under", {{{640, 245}, ""}});
}

TEST_F(UiLayoutScene, APictureInsideAButtonPressesThatButton) {
    // Without a layout the icon fills the button and lies on top of it, so the click meets the
    // picture first and must still be credited to its parent.
    GameObject& icon = engine.create_object("Icon", engine.find_path("Popup/Panel/Card/Ok"));
    icon.add_component<Image>();
    EXPECT_EQ(button_at(engine, {1280, 720}, {640, 475}), "Popup/Panel/Card/Ok");
}

}  // namespace
}  // namespace kw::engine::testing
