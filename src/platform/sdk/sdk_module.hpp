#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/engine/core/module_entry.hpp"
#include "platform/sdk/ad_script.hpp"
#include "platform/sdk/games_service.hpp"

namespace kw::sdk {

// How the service stand-ins of one game run.
struct ServiceSetup {
    // Where the games service and the rewards package keep their files and the push service
    // its notification log.
    std::filesystem::path folder;
    GamesServiceBehaviour games_service = GamesServiceBehaviour::succeed;
    AdScripts ads;
    // When set, the rewards package's clock starts there and runs with the engine's unscaled
    // time; otherwise it follows the system clock.
    std::optional<std::chrono::system_clock::time_point> rewards_start;
};

// The service stand-ins: the games service, the two ad networks, the push service, the rewards
// package and the share service, as systems in that order, answering as `setup` says. They
// have no scene types. The store's module goes before it: the rewards package records its
// claims in the progress store.
engine::Module sdk_module(ServiceSetup setup);

}  // namespace kw::sdk
