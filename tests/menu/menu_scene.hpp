#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_setup.hpp"
#include "menu/ui_manager.hpp"
#include "platform/engine/audio/audio_system.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/sdk/games_service.hpp"
#include "platform/sdk/rewards_package.hpp"
#include "state/flags.hpp"

namespace kw::menu::testing {

inline constexpr const char* kPanels = "Canvas/Panels/";

// The paths of the menu's fifteen panels, by index.
inline std::string panel_path(std::size_t index) {
    static const char* const names[] = {"MainMenu",    "Armoury", "MissionChoice", "Levels1",
                                        "Levels2",     "Levels3", "Levels4",       "Unused",
                                        "QuitConfirm", "Loading", "Settings",      "MedicShop",
                                        "TopBar",      "SideBar", "DailyReward"};
    return std::string(kPanels) + names[index];
}

// A fresh folder for this test's save.
inline std::filesystem::path scratch_save() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : test) {
        if (c == '/')
            c = '_';
    }
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("kw_menu_" + test);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir / "progress.db";
}

// The shipped menu scene "UIScene" on the program's own engine, run at 60 frames a second.
// The rewards package's clock is the test's: `clock_now`.
class MenuScene : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    MenuScene() : save(scratch_save()) {
        state::reset_flags();
        make_engine();
    }
    ~MenuScene() override { state::reset_flags(); }

    // A new engine on the same save, as the next run of the program.
    void make_engine() {
        game.reset();
        game = app::make_engine(1, save);
        sdk::rewards_package(*game).set_clock([this] { return clock_now; });
    }
    // Loads the menu and runs the first frame, which starts its components.
    void open_menu() {
        game->load_scene_now("UIScene");
        game->frame(kStep);
    }
    void run(double seconds) {
        const auto frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i)
            game->frame(kStep);
    }
    // Clicks the button as the window does and runs the frame that handles it.
    void click(const std::string& path) {
        ASSERT_NE(game->find_path(path), nullptr) << path;
        game->input().click_ui(path);
        game->frame(kStep);
    }
    // Calls a bound handler of the menu controller by name, as a button would.
    void call(const std::string& method, const engine::MethodArg& arg = {}) {
        UIManager& m = manager();
        const engine::MethodInfo* info = m.type_info()->method(method);
        ASSERT_NE(info, nullptr) << method;
        info->call(m, arg);
    }

    UIManager& manager() { return *game->find_path("Menu")->get_component<UIManager>(); }
    engine::ProgressStore& store() { return engine::progress_store(*game); }
    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = game->find_path(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool shown(const std::string& path) { return object(path).active_self(); }
    bool panel_shown(std::size_t index) { return shown(panel_path(index)); }
    std::string text(const std::string& path) {
        return object(path).get_component<engine::Text>()->text;
    }
    bool selectable(const std::string& path) {
        return object(path).get_component<engine::Button>()->selectable();
    }
    bool audio_paused() { return game->system<engine::AudioSystem>()->paused(); }

    std::filesystem::path save;
    std::chrono::system_clock::time_point clock_now =
        std::chrono::system_clock::from_time_t(1766491200);  // 2025-12-23 12:00 UTC
    std::unique_ptr<engine::Engine> game;
};

}  // namespace kw::menu::testing
