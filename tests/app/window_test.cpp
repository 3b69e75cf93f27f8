#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/frame_view_source.hpp"
#include "app/game_setup.hpp"
#include "mission/combat_feedback.hpp"
#include "mission/kill_target.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/engine/ui/ui_layout.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/window/front_end.hpp"
#include "platform/window/settings.hpp"
#include "platform/window/synthetic_input.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"
#include "window_fixture.hpp"

namespace kw::app {
namespace {

using namespace testing;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

TEST_F(Window, TheMissionShowsSkyCityCrosshairAndHeadsUpItems) {
    const fs::path shot = dir / "mission.png";
    // The briefing's Start button sits 50 reference pixels below the centre.
    const int code = run({"--level", "1", "--frames", "120", "--click", "640,410@0.2",
                          "--screenshot", shot.string()});
    SKIP_WITHOUT_WINDOW(code);
    ASSERT_EQ(code, 0) << log;
    const Picture p = read_png(shot);
    ASSERT_EQ(p.width, 1280) << shot;
    ASSERT_EQ(p.height, 720);
    // The player starts on a roof and looks down at the streets: open sky (blue, or pale
    // cloud) above the rooftops.
    EXPECT_GT(
        p.share({0, 0}, {1280, 100},
                [](glm::ivec3 c) { return sky_blue(c) || (c.b > 170 && c.b >= c.r && c.r > 140); }),
        0.7);
    // Below the horizon: roofs and facades, not sky, with the facades' dark window panes
    // among lit walls (a city drawn flat or not at all has neither).
    EXPECT_LT(p.share({0, 420}, {1280, 720}, sky_blue), 0.05);
    EXPECT_GT(p.share({0, 400}, {1280, 600},
                      [](glm::ivec3 c) { return c.r < 70 && c.g < 80 && c.b < 100; }),
              0.05);
    EXPECT_GT(p.share({0, 400}, {1280, 600},
                      [](glm::ivec3 c) { return c.r + c.g + c.b > 3 * 60 && !sky_blue(c); }),
              0.6);
    // The crosshair's arms and dot at the centre.
    for (const glm::ivec2 px : {glm::ivec2(640, 360), glm::ivec2(650, 360), glm::ivec2(629, 360),
                                glm::ivec2(640, 350), glm::ivec2(640, 371)}) {
        EXPECT_TRUE(white(p.at(px.x, px.y))) << px.x << "," << px.y;
    }
    // Heads-up: the dark pause button in the top right, the guide's white lines, the full
    // health bar in the bottom left and the medic kit's red cross in the bottom right.
    EXPECT_GT(p.share({1196, 28}, {1252, 76}, [](glm::ivec3 c) { return c.b < 90; }), 0.6);
    EXPECT_GT(p.share({400, 590}, {880, 700}, white), 0.01);
    EXPECT_GT(p.share({34, 674}, {340, 688},
                      [](glm::ivec3 c) { return c.g > 150 && c.g > c.r + 60 && c.g > c.b + 60; }),
              0.9);
    EXPECT_GT(p.share({1184, 624}, {1248, 688},
                      [](glm::ivec3 c) { return c.r > 180 && c.g < 80 && c.b < 80; }),
              0.2);
}

// SDL's "disk" audio driver writes what the mixer thread makes to a file: the city ambience
// of the mission is heard from its first frames, through the player's master volume.
TEST_F(Window, TheMissionIsHeardThroughTheAudioDevice) {
    const fs::path raw = dir / "audio.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    const int code = run({"--level", "1", "--frames", "30"});
    unsetenv("SDL_AUDIODRIVER");
    SKIP_WITHOUT_WINDOW(code);
    ASSERT_EQ(code, 0) << log;
    EXPECT_EQ(log.find("Audio: no sound device"), std::string::npos) << log;
    std::ifstream in(raw, std::ios::binary);
    float sample = 0.0f;
    float loudest = 0.0f;
    std::size_t count = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
        loudest = std::max(loudest, std::abs(sample));
        ++count;
    }
    ASSERT_GT(count, 4096u) << "the device wrote less than a second's fraction";
    EXPECT_GT(loudest, 0.02f);
    EXPECT_LE(loudest, 1.0f);
}

// A display that names no server: SDL would fall back to a window nobody sees. The program
// says why in one line and exits 3, which play.sh takes for "no window".
TEST_F(Window, ADisplayThatNamesNoServerOpensNoWindowAndExitsWithThree) {
    struct Display {
        const char* display;
        const char* wayland;
        const char* named;
    };
    const Display cases[] = {
        {":97", nullptr, "DISPLAY=:97"},
        {nullptr, "kw-no-such-wayland", "WAYLAND_DISPLAY=kw-no-such-wayland"},
    };
    const std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
    for (const Display& c : cases) {
        for (const auto& [name, value] :
             {std::pair{"DISPLAY", c.display}, std::pair{"WAYLAND_DISPLAY", c.wayland}}) {
            if (value != nullptr)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
        EXPECT_EQ(run({"--frames", "5"}), kNoWindow) << c.named;
        EXPECT_THAT(log, StartsWith("kestrelwatch: cannot open the window: no display (cannot "
                                    "connect to " +
                                    std::string(c.named)));
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", display.c_str(), 1);
}

// A screenshot that cannot be written is the run's failure, said in one line, and no piece of
// it is left behind.
TEST_F(Window, AScreenshotThatCannotBeWrittenFailsWithOneLineAndLeavesNothing) {
    { std::ofstream(dir / "file") << "in the way"; }
    struct Case {
        std::string file;
        const char* why;
    };
    const Case cases[] = {
        {"/dev/full", "cannot write /dev/full: No space left on device"},
        {(dir / "file" / "shot.png").string(), "cannot create"},
    };
    for (const Case& c : cases) {
        const int code = run({"--scene", "Demo", "--frames", "2", "--screenshot", c.file});
        SKIP_WITHOUT_WINDOW(code);
        EXPECT_EQ(code, 1) << c.file;
        const std::string last = log.substr(log.rfind('\n', log.size() - 2) + 1);
        EXPECT_THAT(last, StartsWith("kestrelwatch: --screenshot: ")) << log;
        EXPECT_THAT(last, HasSubstr(c.why)) << log;
    }
    const fs::path shot = dir / "shot.png";
    ASSERT_EQ(run({"--scene", "Demo", "--frames", "2", "--screenshot", shot.string()}), 0) << log;
    EXPECT_EQ(read_png(shot).width, 1280);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_THAT(entry.path().filename().string(), Not(HasSubstr("partial")));
}

// The shipped mission in a window of this test's own, driven frame by frame as the program's
// window loop drives it.
class WindowMission : public Window {
protected:
    bool open(int level) {
        state::flags.levelnum = level;
        state::flags.deathcount = mission::KillTarget(level);
        try {
            window::FrontEndConfig config;
            config.settings_file = dir / "settings.json";
            config.size = glm::ivec2(1280, 720);
            front = std::make_unique<window::FrontEnd>(config);
        } catch (const window::WindowUnavailable& e) {
            log = e.what();
            return false;
        }
        engine = make_engine(1, save);
        return true;
    }
    void start() {
        engine->load_scene_now("Mission1");
        step(3);
        ASSERT_TRUE(engine::press_button(*engine, "Canvas/IntsPanel/Close"));
        step(30);
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            front->poll(*engine, view);
            engine->frame(1.0f / 60.0f);
            view = frame_view_of(*engine);
            front->present(*engine, view, 1.0f / 60.0f);
        }
    }
    framework::FPSPlayer& player() {
        return *engine->find("FPS Player")->get_component<framework::FPSPlayer>();
    }

    std::unique_ptr<window::FrontEnd> front;
    std::unique_ptr<engine::Engine> engine;
    window::FrameView view;
};

TEST_F(WindowMission, AClickOnTheBriefingsCloseButtonClosesIt) {
    if (!open(1))
        GTEST_SKIP() << "no OpenGL 3.3 context here (" << log << ")";
    engine->load_scene_now("Mission1");
    step(3);
    const engine::GameObject& briefing = *engine->find_path("Canvas/IntsPanel");
    ASSERT_TRUE(briefing.active_in_hierarchy());

    engine::ScreenRect close;
    for (const auto& e : engine::ui_elements(*engine, {1280, 720})) {
        if (e.object->path() == "Canvas/IntsPanel/Close")
            close = e.rect;
    }
    ASSERT_GT(close.size().x, 0.0f) << "the Close button is not on screen";
    // Beside the button: nothing happens.
    front->window().push_click({close.min.x - 20.0f, close.center().y});
    step(2);
    EXPECT_TRUE(briefing.active_in_hierarchy());

    front->window().push_click(close.center());
    step(2);
    EXPECT_FALSE(briefing.active_in_hierarchy());
}

// The options once put the window back to the saved size every frame they were open, and F11
// flipped the window without the setting, which the options then flipped back.
TEST_F(Window, TheOptionsKeepTheWindowsRealSizeAndF11TogglesTheSavedFullscreen) {
    std::unique_ptr<window::FrontEnd> front;
    try {
        window::FrontEndConfig config;
        config.settings_file = dir / "settings.json";
        config.paced = false;
        front = std::make_unique<window::FrontEnd>(config);
    } catch (const window::WindowUnavailable& e) {
        GTEST_SKIP() << "no OpenGL 3.3 context here (" << e.what() << ")";
    }
    auto engine = make_engine(1, save);
    auto step = [&] {
        front->poll(*engine, {});
        engine->frame(1.0f / 60.0f);
        front->present(*engine, {}, 1.0f / 60.0f);
    };
    step();
    // What a drag on the window's border does.
    front->window().set_windowed_size({1000, 700});
    for (int i = 0; i < 3; ++i)
        step();
    front->open_options();
    for (int i = 0; i < 3; ++i)
        step();
    EXPECT_EQ(front->window().windowed_size(), glm::ivec2(1000, 700));
    EXPECT_EQ(front->settings().resolution, glm::ivec2(1000, 700));

    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.scancode = SDL_SCANCODE_F11;
    SDL_PushEvent(&f11);
    for (int i = 0; i < 3; ++i)
        step();
    EXPECT_TRUE(front->settings().fullscreen);
    EXPECT_TRUE(front->window().fullscreen());
    std::vector<std::string> notes;
    EXPECT_TRUE(window::load_settings(dir / "settings.json", notes).fullscreen);

    SDL_PushEvent(&f11);
    for (int i = 0; i < 3; ++i)
        step();
    EXPECT_FALSE(front->settings().fullscreen);
    EXPECT_FALSE(front->window().fullscreen());
    EXPECT_EQ(front->settings().resolution, glm::ivec2(1000, 700));
}

TEST_F(Window, TheMouseLooksAtTheSensitivityOfTheViewAndInvertYFlipsIt) {
    {
        std::ofstream(dir / "settings.json")
            << R"({"mouse_sensitivity": 2, "zoomed_sensitivity": 0.5, "invert_y": true})";
    }
    std::unique_ptr<window::FrontEnd> front;
    try {
        window::FrontEndConfig config;
        config.settings_file = dir / "settings.json";
        config.size = glm::ivec2(1280, 720);
        config.paced = false;
        front = std::make_unique<window::FrontEnd>(config);
    } catch (const window::WindowUnavailable& e) {
        GTEST_SKIP() << "no OpenGL 3.3 context here (" << e.what() << ")";
    }
    auto engine = make_engine(1, save);
    struct Case {
        bool zoomed;
        glm::vec2 look;  // per 10 pixels right and 10 down
    };
    for (const Case c : {Case{false, {2.0f, 2.0f}}, Case{true, {0.5f, 0.5f}}}) {
        window::FrameView view;
        view.playing = true;
        view.zoomed = c.zoomed;
        front->poll(*engine, view);  // captures the mouse and takes up the sensitivity
        engine->input().end_frame();
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.xrel = 10;
        motion.motion.yrel = 10;
        SDL_PushEvent(&motion);
        front->poll(*engine, view);
        EXPECT_FLOAT_EQ(engine->input().axis("Mouse X"), c.look.x) << "zoomed " << c.zoomed;
        // Down on the mouse is up on the view with invert Y.
        EXPECT_FLOAT_EQ(engine->input().axis("Mouse Y"), c.look.y) << "zoomed " << c.zoomed;
        engine->input().end_frame();
    }
}

TEST_F(WindowMission, TheMedicKeyUsesOneKitAndTheHudShowsOneFewer) {
    if (!open(3))
        GTEST_SKIP() << "no OpenGL 3.3 context here (" << log << ")";
    engine::progress_store(*engine).set_int(state::keys::kMedic, 2);
    start();
    const engine::GameObject& button = *engine->find_path("Canvas/Vitals/Medic");
    EXPECT_EQ(button.get_component<engine::Text>()->text, "H") << "the button names its key";
    const auto& count =
        *engine->find_path("Canvas/Vitals/Medic/Count")->get_component<engine::Text>();
    EXPECT_EQ(count.text, "2");
    player().hit_points = 35.0f;
    ASSERT_TRUE(window::push_hold("H"));
    step(3);
    EXPECT_FLOAT_EQ(player().hit_points, 100.0f);
    EXPECT_EQ(engine::progress_store(*engine).get_int(state::keys::kMedic, 0), 1);
    EXPECT_EQ(count.text, "1");
}

TEST_F(WindowMission, TheFailurePanelShowsOverTheDimmedScene) {
    if (!open(1))
        GTEST_SKIP() << "no OpenGL 3.3 context here (" << log << ")";
    start();
    player().hit_points = 0.0f;
    step(60 * 3);
    ASSERT_TRUE(engine->find_path("Canvas/FailPanel")->active_self());
    const fs::path shot = dir / "failed.png";
    ASSERT_EQ(front->present_with_screenshot(*engine, view, shot), "");
    const Picture p = read_png(shot);
    ASSERT_EQ(p.width, 1280);
    // Beside the panel the city shows, dimmed as under the completion panel, not black.
    EXPECT_GT(p.share({0, 0}, {320, 500}, [](glm::ivec3 c) { return c.r + c.g + c.b > 60; }), 0.8);
    EXPECT_GT(p.share({400, 300}, {880, 420}, white), 0.002) << "the panel's title and buttons";
}

// The mission's own feedback objects on screen: a head-shot marker at the crosshair, the red
// edge and the arrow toward a shooter standing to the player's right.
TEST_F(Window, AHeadHitAndAHurtFromTheRightShowAroundTheCrosshair) {
    state::flags.levelnum = 1;
    state::flags.deathcount = mission::KillTarget(1);
    std::unique_ptr<window::FrontEnd> front;
    try {
        window::FrontEndConfig config;
        config.settings_file = dir / "settings.json";
        config.size = glm::ivec2(1280, 720);
        config.paced = false;
        front = std::make_unique<window::FrontEnd>(config);
    } catch (const window::WindowUnavailable& e) {
        GTEST_SKIP() << "no OpenGL 3.3 context here (" << e.what() << ")";
    }
    auto engine = make_engine(1, save);
    engine->load_scene_now("Mission1");
    auto step = [&] {
        front->poll(*engine, frame_view_of(*engine));
        engine->frame(1.0f / 60.0f);
        front->present(*engine, frame_view_of(*engine), 1.0f / 60.0f);
    };
    step();
    ASSERT_TRUE(engine::press_button(*engine, "Canvas/IntsPanel/Close"));
    for (int i = 0; i < 30; ++i)
        step();
    const fs::path before = dir / "before.png";
    ASSERT_EQ(front->present_with_screenshot(*engine, frame_view_of(*engine), before), "");

    const engine::Transform& eye = framework::player_rig(*engine).camera()->transform();
    auto* body = framework::player_rig(*engine).body()->get_component<framework::FPSPlayer>();
    body->apply_damage(5.0f, eye.position() + eye.right() * 30.0f);
    engine->find_object_of_type<mission::CombatFeedback>()->confirm_hit(mission::HitKind::Head);
    step();
    const fs::path shot = dir / "feedback.png";
    ASSERT_EQ(front->present_with_screenshot(*engine, frame_view_of(*engine), shot), "");
    const Picture p = read_png(shot);
    ASSERT_EQ(p.width, 1280);
    const auto red = [](glm::ivec3 c) { return c.r > 170 && c.g < 90 && c.b < 90; };
    // The head marker's strokes on the crosshair's diagonals, 8 to 20 pixels out.
    EXPECT_GT(p.share({648, 368}, {660, 380}, red), 0.15);
    EXPECT_GT(p.share({620, 340}, {632, 352}, red), 0.15);
    // The arrow 150 pixels to the right of the crosshair, none to its left.
    EXPECT_GT(p.share({775, 345}, {805, 375}, red), 0.2);
    EXPECT_EQ(p.share({475, 345}, {505, 375}, red), 0.0);
    // The red edge: the top border turns red where it was not, the middle of the view keeps
    // its colours.
    const Picture q = read_png(before);
    const auto reddened = [](glm::ivec3 c) { return c.r > c.g + 60 && c.r > c.b + 60; };
    EXPECT_LT(q.share({400, 0}, {880, 12}, reddened), 0.1);
    EXPECT_GT(p.share({400, 0}, {880, 12}, reddened), 0.9);
    int changed = 0;
    for (int y = 250; y < 300; ++y) {
        for (int x = 500; x < 600; ++x)
            changed += glm::any(glm::greaterThan(glm::abs(p.at(x, y) - q.at(x, y)), glm::ivec3(12)))
                           ? 1
                           : 0;
    }
    EXPECT_LT(changed, 250) << "of 5000 pixels in the middle of the view";
}

}  // namespace
}  // namespace kw::app
