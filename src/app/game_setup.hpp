#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/engine/core/engine.hpp"
#include "platform/sdk/ad_script.hpp"
#include "platform/sdk/games_service.hpp"

namespace kw::app {

// The game's assets: beside the program as installed (../share/kestrelwatch/assets from its
// folder) when they are there, else the source tree's.
std::filesystem::path asset_dir();

// Registers every component type the game's scene files may name (the types of every module
// but the store's and the service stand-ins', which have none). Safe to call again.
void register_all_types();

// Adds the systems every scene relies on, in the order the frame runs them: those of every module
// but the store's and the service stand-ins'.
void add_engine_systems(engine::Engine& engine);

// An engine over the game's assets with every system the scenes rely on. The progress store is
// `save`; the games service and the rewards package keep their own files and the push service
// its notification log beside it, and relative file paths of the game land in the save's
// folder. The service stand-ins answer as scripted. With `rewards_date` the rewards package's
// clock starts at noon (local time) of that day and runs with the engine's unscaled time,
// instead of following the system clock. Links and sharing go to the desktop while a window is
// open, else to the log. The engine is the one game on `save`: throws StoreError if another game
// has it open. `threads`: for the physics queries and the crowd (PhysicsWorld::set_query_threads).
std::unique_ptr<engine::Engine> make_engine(
    std::uint64_t seed, const std::filesystem::path& save,
    sdk::GamesServiceBehaviour games_service = sdk::GamesServiceBehaviour::succeed,
    sdk::AdScripts ads = {}, std::optional<std::chrono::sys_days> rewards_date = std::nullopt,
    std::optional<unsigned> threads = std::nullopt);

}  // namespace kw::app
