/*
 * Tests the camera flight behind the menu and the loading screen shown before a mission. The path
 * function is checked on its own with four hand-made points, then with the points the shipped
 * scene carries, against the shapes that scene holds. The loading tests start a mission through
 * the menu's handlers and read the panel's texts and bar, so the scene must be opened before
 * anything is called or looked up. Tip selection is also tested without an engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>

#include "menu/camera_flight.hpp"
#include "menu/loading_view.hpp"
#include "menu_scene.hpp"
#include "mission/kill_target.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/engine/render/shape_renderer.hpp"
#include "state/levels.hpp"

namespace kw::menu {
namespace {

using testing::MenuScene;
using testing::panel_path;

TEST(CameraFlightPath, PassesThroughEveryPointInTurnAndRepeatsEachLoop) {
    const std::vector<glm::vec3> points = {{0, 10, 0}, {40, 20, 0}, {40, 10, 40}, {0, 30, 40}};
    for (std::size_t k = 0; k < points.size(); ++k) {
        // One loop is shared evenly among the points, so point k of four lies at k/4. Point 1 is
        // therefore expected at 0.25, and equally at 1.25 and -1.75, which covers later loops and
        // negative input.
        const double at = static_cast<double>(k) / static_cast<double>(points.size());
        for (const double loops : {at, at + 1.0, at - 2.0}) {
            const glm::vec3 p = CameraFlight::point_at(points, loops);
            EXPECT_LT(glm::length(p - points[k]), 1e-3f) << k << " at " << loops;
        }
    }
    // Between two points the path stays near their segment: no loop-the-loops.
    const glm::vec3 mid = CameraFlight::point_at(points, 0.125);
    // 0.125 is halfway between point 0 at 0 and point 1 at 0.25, and (20, 15, 0) is the middle of
    // their straight segment. The tolerance of 6 leaves room for a curve.
    EXPECT_LT(glm::length(mid - glm::vec3(20, 15, 0)), 6.0f);
}

class MenuBackdrop : public MenuScene {};

// The shipped flight, sampled round a whole loop: the camera keeps well above every roof of
// the city behind the menu and always looks down into the city, never past its edge.
TEST_F(MenuBackdrop, TheFlightStaysAboveTheRoofsAndKeepsTheCityInView) {
    open_menu();
    const engine::Camera* camera = engine::view_camera(*game);
    ASSERT_NE(camera, nullptr);
    const auto* flight = camera->game_object().get_component<CameraFlight>();
    ASSERT_NE(flight, nullptr);
    float roofs = 0.0f;
    // The bounds start inside out, so the first building measured replaces both of them. Each vec2
    // holds x and z, so its y member is a z coordinate in the checks below.
    glm::vec2 lo(1e9f);
    glm::vec2 hi(-1e9f);
    for (const engine::ShapeRenderer* r : game->find_objects_of_type<engine::ShapeRenderer>()) {
        const glm::vec3 at = r->game_object().transform().position();
        if (r->size.x > 100.0f)
            continue;  // the ground
        // The shape's position is taken as its centre, so half its height is added to reach the
        // roof.
        roofs = std::max(roofs, at.y + r->size.y * 0.5f);
        lo = glm::min(lo, glm::vec2(at.x, at.z));
        hi = glm::max(hi, glm::vec2(at.x, at.z));
    }
    // Without a city, roofs would stay at 0 and the height checks below would prove little.
    ASSERT_GT(roofs, 5.0f) << "no city behind the menu";
    for (int i = 0; i < 400; ++i) {
        const double u = i / 400.0;
        const glm::vec3 eye = CameraFlight::point_at(flight->points, u);
        // The look-ahead is a fraction of a loop, not seconds, so it is added to u directly. It
        // may carry the sum past 1, where the path simply repeats.
        const glm::vec3 target =
            CameraFlight::point_at(flight->targets, u + static_cast<double>(flight->look_ahead));
        EXPECT_GT(eye.y, roofs + 10.0f) << u;
        EXPECT_LT(target.y, eye.y - 20.0f) << u;
        EXPECT_TRUE(target.x > lo.x && target.x < hi.x && target.z > lo.y && target.z < hi.y) << u;
    }
    // The camera is where the path says at each moment of the scene.
    run(3.0);
    // Dividing the scene's own clock by the seconds of one loop gives the path position, including
    // the frame that open_menu already ran.
    const double loops = game->time().time_since_level_load() / flight->seconds;
    EXPECT_LT(glm::length(camera->game_object().transform().position() -
                          CameraFlight::point_at(flight->points, loops)),
              0.05f);
}

struct LoadingCase {
    const char* name;
    int level;
    const char* heading;
    const char* city;
    std::string target;
};

class LoadingScreen : public MenuScene, public ::testing::WithParamInterface<LoadingCase> {};

// What the loading screen tells of the mission chosen, and its bar filling over the wait.
TEST_P(LoadingScreen, NamesTheMissionItsCityAndTargetWithTheTipOfItsNumber) {
    open_menu();
    const LoadingCase& c = GetParam();
    // The wave mode is entered through the mission choice rather than a level button, so its case
    // takes the other handler.
    if (c.level == state::levels::kWaveLevel)
        call("Mission", std::string("Mission3"));
    else
        call("level", c.level);
    const std::string panel = std::string(testing::kPanels) + "Loading/";
    const auto* view = object(panel_path(9)).template get_component<LoadingView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(text(panel + "Heading"), c.heading);
    EXPECT_EQ(text(panel + "City"), c.city);
    EXPECT_EQ(text(panel + "Target"), c.target);
    ASSERT_FALSE(view->tips.empty());
    // The expected tip comes from the scene's own list, so rewording the tips does not break this
    // test.
    EXPECT_EQ(text(panel + "Tip"), LoadingView::tip_for(view->tips, c.level));
    const auto* bar = object(panel + "Bar").get_component<engine::Image>();
    EXPECT_LT(bar->fill_amount, 0.05f);
    run(kLoadingSeconds / 2.0);
    // After half the wait the bar must be half full, which ties its speed to the same constant as
    // the wait.
    EXPECT_NEAR(bar->fill_amount, 0.5f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoadingScreen,
    ::testing::Values(
        LoadingCase{"FirstCity", 3, "Mission 3", "Old town", "5 soldiers to take down"},
        LoadingCase{"LastOfTheFirstCity", 10, "Mission 10", "Old town",
                    std::to_string(mission::KillTarget(10)) + " soldiers to take down"},
        LoadingCase{"SecondCity", 12, "Mission 12", "Harbour",
                    std::to_string(mission::KillTarget(12)) + " soldiers to take down"},
        LoadingCase{"WaveMode", 22, "Endless waves", "The arena",
                    "Hold out against wave after wave"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// With three tips, mission 4 wraps round to the first one. Number 0, below the first mission, also
// gets the first tip, and an empty list must be handled without picking an element.
TEST(LoadingTips, EachMissionHasItsOwnTipInTurnAndNoTipsGiveNone) {
    const std::vector<std::string> tips = {"a", "b", "c"};
    EXPECT_EQ(LoadingView::tip_for(tips, 1), "a");
    EXPECT_EQ(LoadingView::tip_for(tips, 3), "c");
    EXPECT_EQ(LoadingView::tip_for(tips, 4), "a");
    EXPECT_EQ(LoadingView::tip_for(tips, 0), "a");
    EXPECT_EQ(LoadingView::tip_for({}, 5), "");
}

}  // namespace
}  // namespace kw::menu
