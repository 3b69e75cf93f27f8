#pragma once

#include <filesystem>
#include <memory>

#include "platform/engine/core/engine.hpp"
#include "platform/sdk/ad_script.hpp"
#include "platform/sdk/games_service.hpp"

namespace kw::app {

// Registers every component type the game's scene files may name. Safe to call again.
void register_all_types();

// Adds the systems every scene relies on, in the order the frame runs them.
void add_engine_systems(engine::Engine& engine);

// An engine over the game's assets with every system the scenes rely on. The progress store is
// `save`; the games service keeps its own file and the push service its notification log beside
// it, and relative file paths of the game land in the save's folder. The service stand-ins
// answer as scripted. The engine is the one game on `save`: throws StoreError if another game
// has it open.
std::unique_ptr<engine::Engine> make_engine(
    std::uint64_t seed, const std::filesystem::path& save,
    sdk::GamesServiceBehaviour games_service = sdk::GamesServiceBehaviour::succeed,
    sdk::AdScripts ads = {});

}  // namespace kw::app
