/*
 * Builds the engine module that adds the service systems, each set up from one ServiceSetup. The
 * systems are made only when the engine runs the module's callback.
 */
#include "platform/sdk/sdk_module.hpp"

#include <memory>
#include <utility>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/sdk/primary_ads.hpp"
#include "platform/sdk/push_service.hpp"
#include "platform/sdk/rewards_package.hpp"
#include "platform/sdk/second_ads.hpp"
#include "platform/sdk/share_service.hpp"

namespace kw::sdk {
namespace {

void add_systems(engine::Engine& engine, const ServiceSetup& setup) {
    engine.add_system(std::make_unique<GamesService>(setup.folder / "games_service.json",
                                                     GamesService::Options{setup.games_service}));
    PrimaryAds::Options primary;
    primary.behaviour = setup.ads.primary;
    engine.add_system(std::make_unique<PrimaryAds>(engine, primary));
    SecondAds::Options second;
    second.behaviour = setup.ads.second;
    engine.add_system(std::make_unique<SecondAds>(engine, second));
    engine.add_system(std::make_unique<PushService>(engine, setup.folder / "notifications.log"));
    // Left empty without a start time, which RewardsPackage::set_clock turns into the system
    // clock.
    RewardsClock clock;
    if (setup.rewards_start) {
        // The start is copied because `setup` is only a reference here; the engine is held by
        // pointer and must outlive the clock.
        clock = [start = *setup.rewards_start, raw = &engine] {
            return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                               std::chrono::duration<double>(raw->time().unscaled_time));
        };
    }
    // The store is looked up at this point, so its system must already have been added.
    engine.add_system(std::make_unique<RewardsPackage>(
        engine::progress_store(engine), setup.folder / "rewards.json",
        RewardsPackage::default_config(), std::move(clock)));
    engine.add_system(std::make_unique<ShareService>());
}

}  // namespace

engine::Module sdk_module(ServiceSetup setup) {
    // The callback owns its setup, as it runs after sdk_module has returned.
    return {.add_systems = [setup = std::move(setup)](engine::Engine& engine) {
        add_systems(engine, setup);
    }};
}

}  // namespace kw::sdk
