/*
 * Tests small scene components one at a time by setting their inputs, stepping a known number of
 * frames and comparing the resulting state. Mouse look, orbiting and text reveal run on the shared
 * scene fixture, and the screenshot tests extend it with a render system and a private data
 * folder. The render queue and scene change tests create their own engine and load fixture scenes
 * instead. Fields are set before the first frame wherever a component reads them at its start, so
 * moving a frame call can change what a test checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/core/math.hpp"
#include "platform/engine/physics/rigidbody_component.hpp"
#include "platform/engine/render/shape_renderer.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "player/aaa.hpp"
#include "player/capture_screenshot.hpp"
#include "player/rmb_mouse_look.hpp"
#include "player/rot_obj.hpp"
#include "player/typetext.hpp"
#include "rig_fixture.hpp"

namespace kw::player::testing {
namespace {

using engine::Key;

// One axis unit turns 15 degrees. Three frames of Mouse X at 1.0 give a yaw of 45, while Mouse Y
// at 3.0 asks for 3 * 45 = 135 degrees of pitch and is held at 60. Looking up is a negative x
// angle.
TEST_F(PlayerSceneTest, RightButtonLookClampsTheAccumulatedPitch) {
    engine::GameObject& head = engine.create_object("Head");
    auto& body = head.add_component<engine::Rigidbody>();
    auto& look = head.add_component<RMBMouseLook>();
    // The rotation is frozen by the component once it runs, not when it is added, so one frame has
    // to pass before the check.
    frames(1);
    EXPECT_TRUE(body.freeze_rotation);

    // Without the right button nothing turns.
    engine.input().set_axis("Mouse X", 1.0f);
    frames(1);
    EXPECT_NEAR(glm::length(engine::quat_to_euler(head.transform().local_rotation())), 0.0f, 1e-4f);

    // The button is never released, so it stays held through the later MouseY and MouseX steps.
    engine.input().press_mouse(engine::MouseButton::Right);
    for (int i = 0; i < 3; ++i) {
        engine.input().set_axis("Mouse X", 1.0f);
        engine.input().set_axis("Mouse Y", 3.0f);  // 45 degrees up a frame
        frames(1);
    }
    glm::vec3 e = head.transform().local_euler_angles();
    // delta_angle() gives the signed difference from zero, so a pitch stored as 300 degrees
    // compares as -60.
    EXPECT_NEAR(engine::delta_angle(0.0f, e.x), -60.0f, 1e-3f);
    EXPECT_NEAR(e.y, 45.0f, 1e-3f);

    // One unit down moves the pitch from -60 to -45. This shows that the clamped value is what is
    // stored: with a raw total of 135, subtracting 15 would leave 120 and the view would still sit
    // at the limit. Mouse X is set as well, to prove that this mode ignores it and the yaw stays
    // at 45.
    look.axes = RotationAxes::MouseY;
    engine.input().set_axis("Mouse X", 1.0f);
    engine.input().set_axis("Mouse Y", -1.0f);
    frames(1);
    e = head.transform().local_euler_angles();
    EXPECT_NEAR(engine::delta_angle(0.0f, e.x), -45.0f, 1e-3f);
    EXPECT_NEAR(e.y, 45.0f, 1e-3f);

    // MouseX turns about the object's own vertical axis, which stays where it was.
    look.axes = RotationAxes::MouseX;
    // The head is still pitched by 45 degrees here, so its own up differs from the world's. A turn
    // about the world vertical would move `up` and swing `forward` by less than the full 2 * 15 =
    // 30 degrees.
    const glm::vec3 up = head.transform().up();
    const glm::vec3 forward = head.transform().forward();
    engine.input().set_axis("Mouse X", 2.0f);
    frames(1);
    EXPECT_NEAR(glm::distance(head.transform().up(), up), 0.0f, 1e-4f);
    EXPECT_NEAR(engine::angle_between(head.transform().forward(), forward), 30.0f, 1e-2f);
}

// The angle is applied per frame and not scaled by time. One simulated second at 60 frames turns
// 60 degrees, and the same second at 30 frames turns only 30.
TEST_F(PlayerSceneTest, RotObjTurnsItsAngleEveryFrameWhateverTheFrameRate) {
    for (int fps : {60, 30}) {
        SCOPED_TRACE(fps);
        engine::GameObject& centre = engine.create_object("Centre");
        centre.transform().set_position({1.0f, 0.0f, 1.0f});
        engine::GameObject& moon = engine.create_object("Moon");
        // Ten units from the centre along x, which is the offset (10, 0, 0) rotated in the
        // expected position below. The centre is away from the origin, so an orbit about the
        // origin would fail.
        moon.transform().set_position({11.0f, 0.0f, 1.0f});
        auto& orbit = moon.add_component<rotObj>();
        orbit.target = &centre;
        orbit.rotationangle = 1.0f;
        for (int i = 0; i < fps; ++i)
            engine.frame(1.0f / static_cast<float>(fps));
        const glm::vec3 expected =
            glm::vec3(1.0f, 0.0f, 1.0f) +
            engine::angle_axis(static_cast<float>(fps), engine::kUp) * glm::vec3(10.0f, 0.0f, 0.0f);
        EXPECT_NEAR(glm::distance(moon.transform().position(), expected), 0.0f, 1e-3f);
        engine.destroy(moon);
        engine.destroy(centre);
        frames(1);
    }
}

// Creates its own engine because it needs a render system and a fixture scene. It therefore has to
// register the types itself before the scene is loaded.
TEST(SetRenderQueueTest, QueuesApplyByIndexOnlyWhenTheListIsSet) {
    register_all_types();
    engine::Engine engine;
    auto& render = engine.add_system(std::make_unique<engine::RenderSystem>(engine));
    engine.load_scene_now(player_fixture("render_queues.json"));
    // The queues are read only after one frame has run on the loaded scene.
    engine.frame(0.02f);
    // The result of find() is dereferenced unchecked, so each name asked for has to be a material
    // in the fixture.
    auto queue = [&](const char* m) { return render.materials().find(m)->render_queue; };
    EXPECT_EQ(queue("UnsetA"), 2000);
    EXPECT_EQ(queue("EmptyA"), 3100);
    EXPECT_EQ(queue("PairA"), 3200);  // index 0 ends with queues[0]
    EXPECT_EQ(queue("PairB"), 3300);
    // The first material takes 3200 while the second stays at 2000, the same value as UnsetA: an
    // entry missing from the list leaves its material alone.
    EXPECT_EQ(queue("ShortA"), 3200);
    EXPECT_EQ(queue("ShortB"), 2000);
    EXPECT_EQ(queue("LongA"), 3200);
    // Shared: another renderer of the material sees the change.
    EXPECT_EQ(engine.find("Sharer")->get_component<engine::ShapeRenderer>()->render_queue(), 3200);
}

// Three labels run side by side: one with the default pause, one with empty text and one with a
// long pause. The full text is set before the component is added, and the first frame already cuts
// it down to one character.
TEST_F(PlayerSceneTest, TypetextRevealsAtMostOneCharacterAFrame) {
    engine::GameObject& label_object = engine.create_object("Label");
    auto& label = label_object.add_component<engine::Text>();
    label.text = "abc";
    label_object.add_component<Typetext>();
    engine::GameObject& empty_object = engine.create_object("Empty");
    empty_object.add_component<engine::Text>();
    empty_object.add_component<Typetext>();
    engine::GameObject& slow_object = engine.create_object("Slow");
    auto& slow_label = slow_object.add_component<engine::Text>();
    slow_label.text = "xy";
    // A pause of 0.1 s is five frames. Frame 1 shows "x", the check after frame 6 still finds "x",
    // and five more frames leave ample time for "y".
    slow_object.add_component<Typetext>().letterPause = 0.1f;

    frames(1);
    EXPECT_EQ(label.text, "a");
    frames(1);
    EXPECT_EQ(label.text, "ab");
    frames(1);
    EXPECT_EQ(label.text, "abc");
    // Extra frames after the last character check that the reveal stops there and does not start
    // over.
    frames(3);
    EXPECT_EQ(label.text, "abc");
    EXPECT_EQ(empty_object.get_component<engine::Text>()->text, "");
    EXPECT_EQ(slow_label.text, "x");  // 0.1 s after the frame that showed "x"
    seconds(0.1);
    EXPECT_EQ(slow_label.text, "xy");
}

TEST_F(PlayerSceneTest, TypetextRevealsWholeUtf8CharactersAndKeepsStrayBytes) {
    // `frames` lists the whole visible text expected after each frame, so its length is also the
    // number of reveal steps.
    struct Case {
        const char* text;
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {"d\u00e9j\u00e0", {"d", "d\u00e9", "d\u00e9j", "d\u00e9j\u00e0"}},
        {"\u20ac\U0001F3AF", {"\u20ac", "\u20ac\U0001F3AF"}},
        // a stray continuation byte and a cut-off sequence show as single bytes
        {"a\x80\xe2\x82", {"a", "a\x80", "a\x80\xe2", "a\x80\xe2\x82"}},
    };
    for (const Case& c : cases) {
        engine::GameObject& o = engine.create_object("Label");
        auto& label = o.add_component<engine::Text>();
        label.text = c.text;
        o.add_component<Typetext>();
        for (const std::string& expected : c.frames) {
            frames(1);
            EXPECT_EQ(label.text, expected) << c.text;
        }
        // One frame past the end, to check that the finished text is left unchanged.
        frames(1);
        EXPECT_EQ(label.text, c.text);
        engine.destroy(o);
    }
}

class ScreenshotTest : public PlayerSceneTest {
protected:
    // The base version runs first to register the types. The folder is then emptied and recreated,
    // because files left by an earlier run would shift the numbers the tests expect.
    void SetUp() override {
        PlayerSceneTest::SetUp();
        // One folder per test: ctest runs them side by side.
        data = std::filesystem::path(KESTREL_TEST_BINARY_DIR) /
               ("player_screenshots_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        engine.files().set_data_dir(data);
    }
    // Returns before any frame has run, so a test can still set the path, file name and quality
    // ahead of the component's first frame.
    CaptureScreenshot& camera_with_capture() {
        engine::GameObject& o = engine.create_object("Shooter");
        return o.add_component<CaptureScreenshot>();
    }
    // Reads the requests still waiting in the render system, so no image has to be written. Paths
    // are made relative to the data folder and use forward slashes, which keeps the expected
    // strings the same on every platform.
    std::vector<std::string> captured() const {
        std::vector<std::string> out;
        for (const auto& c : render.pending_captures())
            out.push_back(c.file.lexically_relative(data).generic_string());
        return out;
    }

    std::filesystem::path data;
    engine::RenderSystem& render =
        engine.add_system(std::make_unique<engine::RenderSystem>(engine));
};

// Numbers 0 and 1 exist on disk, so the first key press takes 2 and the second takes 3. file_no()
// then stands at 4, one past the last number used. The GOOD quality shows up as a resolution
// multiplier of 3.
TEST_F(ScreenshotTest, NumbersSkipTakenFilesInTheDefaultFolderOfTheDataDir) {
    std::filesystem::create_directories(data / "Assets/Screenshots");
    std::ofstream(data / "Assets/Screenshots/Screenshot-0.png") << "taken";
    std::ofstream(data / "Assets/Screenshots/Screenshot-1.png") << "taken";
    auto& shooter = camera_with_capture();
    shooter.quality = SCQuality::GOOD;
    // A frame without the key must queue nothing.
    frames(1);
    EXPECT_TRUE(render.pending_captures().empty());
    tap({Key::K});
    tap({Key::K});
    EXPECT_EQ(captured(), (std::vector<std::string>{"Assets/Screenshots/Screenshot-2.png",
                                                    "Assets/Screenshots/Screenshot-3.png"}));
    EXPECT_EQ(render.pending_captures().front().resolution_multiplier, 3);
    EXPECT_EQ(shooter.file_no(), 4);
}

// The first frame creates the folder and cuts ".png" from the name, leaving the inner dots alone.
// The capture then appends its number and extension: "my.best.shot" becomes "my.best.shot-0.png".
TEST_F(ScreenshotTest, BaseNameLosesOnlyItsLastExtensionAndTheFolderIsCreated) {
    auto& shooter = camera_with_capture();
    shooter.path = "shots";
    shooter.fileName = "my.best.shot.png";
    frames(1);
    EXPECT_TRUE(std::filesystem::is_directory(data / "shots"));
    EXPECT_EQ(shooter.fileName, "my.best.shot");
    tap({Key::K});
    EXPECT_EQ(captured(), (std::vector<std::string>{"shots/my.best.shot-0.png"}));
}

TEST(AAATest, UpLoadsTheSceneOfBuildIndexOne) {
    register_all_types();
    engine::Engine engine{engine::EngineConfig{player_fixture(""), 1}};
    // Takes effect at once, unlike the load requested by Up(), which leaves the current scene in
    // place until the next frame has run.
    engine.load_scene_now("Start");
    engine.frame(0.02f);
    engine.find("Button")->get_component<AAA>()->Up();
    EXPECT_EQ(engine.scene_name(), "Start");  // at the end of the frame
    engine.frame(0.02f);
    EXPECT_EQ(engine.scene_name(), "Next");
}

}  // namespace
}  // namespace kw::player::testing
