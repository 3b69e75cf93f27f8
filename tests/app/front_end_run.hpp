/*
 * Runs the window front end and the game engine together in one test process, one fixed step at a
 * time. A step polls window events against the view left by the step before, lets the hints and
 * menu keys act on them, advances the game, then builds and presents the new view. A test writes
 * its settings first if it needs them, then opens the window, then loads a scene and steps: the
 * front end and engine pointers stay null until opening succeeds.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/control_hints.hpp"
#include "app/frame_view_source.hpp"
#include "app/game_setup.hpp"
#include "app/menu_keys.hpp"
#include "mission/kill_target.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/ironsights.hpp"
#include "platform/framework/weapon_behavior.hpp"
#include "platform/window/front_end.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"

namespace kw::app::testing {

// The program's front end and engine driven frame by frame under a display, as the window
// loop drives them, with the settings file in a scratch folder. Tests skip where no OpenGL
// context can be made.
class FrontEndRun : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override {
        // Naming the folder after the running test keeps two tests of different names apart.
        // Removing it first drops settings and progress left by an earlier run.
        dir = std::filesystem::path(::testing::TempDir()) /
              ("kw_front_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        settings_file = dir / "settings.json";
        state::reset_flags();
    }
    void TearDown() override { state::reset_flags(); }

    // Call this before open(), which hands the path to the front end. The temporary stream closes
    // at the end of the statement, so the text is written out by then.
    void write_settings(const std::string& json) { std::ofstream(settings_file) << json; }

    // Opens the window; false (the test should skip) where none can be opened.
    bool open(std::string& why) {
        try {
            window::FrontEndConfig config;
            config.settings_file = settings_file;
            config.size = glm::ivec2(1280, 720);
            front = std::make_unique<window::FrontEnd>(config);
        } catch (const window::WindowUnavailable& e) {
            // An unavailable window becomes a skip; other exceptions pass through and fail the
            // test.
            why = e.what();
            return false;
        }
        // The engine takes its progress file from the scratch folder, so a save put there before
        // open() is the one it starts from.
        game = make_engine(1, dir / "progress.db");
        return true;
    }
    void start_mission(int level) {
        state::flags.levelnum = level;
        state::flags.deathcount = mission::KillTarget(level);
        game->load_scene_now("Mission1");
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The first pass polls with a default-built view, since no frame has run yet.
            const window::WindowEvents events = front->poll(*game, view);
            show_control_hints(*game);
            answer_menu_keys(*game, *front, events, view);
            game->frame(kStep);
            view = frame_view_of(*game);
            front->present(*game, view, kStep);
        }
    }
    // The briefing closed and the weapons settled, the player in control.
    void play_mission(int level) {
        start_mission(level);
        step(3);
        ASSERT_TRUE(engine::press_button(*game, "Canvas/IntsPanel/Close"));
        // 150 steps of 1/60 s make 2.5 s of frames.
        step(150);
        ASSERT_TRUE(view.playing);
    }
    const framework::WeaponBehavior& gun() const {
        const auto* sights = game->find_object_of_type<framework::Ironsights>();
        return *sights->gun.get();
    }
    framework::FPSPlayer& player() const {
        return *game->find_object_of_type<framework::FPSPlayer>();
    }
    void set_medic_kits(int kits) const {
        engine::progress_store(*game).set_int(state::keys::kMedic, kits);
    }
    int medic_kits() const {
        return static_cast<int>(engine::progress_store(*game).get_int(state::keys::kMedic, 0));
    }
    // The label on the medic kit's button.
    const std::string& kit_label() const {
        return game->find_path("Canvas/Vitals/Medic")->get_component<engine::Text>()->text;
    }
    bool shown(const char* path) const {
        // A path that finds nothing counts as not shown, so a misspelt path also gives false.
        const engine::GameObject* o = game->find_path(path);
        return o != nullptr && o->active_in_hierarchy();
    }

    std::filesystem::path dir;
    std::filesystem::path settings_file;
    // Members are destroyed in reverse order, so the engine goes before the front end.
    std::unique_ptr<window::FrontEnd> front;
    std::unique_ptr<engine::Engine> game;
    window::FrameView view;
};

// Use it directly in a test body: GTEST_SKIP returns from the function it stands in.
#define SKIP_WITHOUT_DISPLAY()                            \
    if (std::string why; !open(why))                      \
    GTEST_SKIP() << "no OpenGL 3.3 context here (" << why \
                 << "); run the tests under xvfb-run -a -s \"-screen 0 1280x720x24\""

}  // namespace kw::app::testing
