#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_setup.hpp"
#include "platform/engine/core/engine.hpp"
#include "state/flags.hpp"

namespace kw::autopilot::testing {

// The autoplay yard (tests/fixtures/autopilot/Outpost.json) as mission 1 with its four
// soldiers, on the program's own engine and a fresh save named after the running test.
inline std::unique_ptr<engine::Engine> load_yard() {
    const auto dir =
        std::filesystem::path(::testing::TempDir()) /
        ("kw_yard_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto game = app::make_engine(1, dir / "progress.db");
    state::reset_flags();
    state::flags.levelnum = 1;
    state::flags.deathcount = 4;
    game->load_scene_now(std::string(KESTREL_FIXTURE_DIR) + "/autopilot/Outpost.json");
    return game;
}

}  // namespace kw::autopilot::testing
