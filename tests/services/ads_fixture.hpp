#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/sdk/primary_ads.hpp"
#include "platform/sdk/push_service.hpp"
#include "platform/sdk/second_ads.hpp"
#include "platform/sdk/share_service.hpp"
#include "services/ads_manager.hpp"
#include "services/services_module.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"

namespace kw::services::testing {

// Short ad timings so that a whole video fits in a few dozen frames.
inline sdk::AdTiming quick_ads() {
    sdk::AdTiming timing;
    timing.load_delay = 0.1;
    timing.interstitial_length = 0.3;
    timing.video_length = 0.5;
    timing.skip_after = 0.2;
    return timing;
}

// An engine over the services fixtures with a fresh store, both ad networks and the push service
// (its clock at 2026-12-23 21:00 UTC); game flags as in a new process.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        services_module().register_types();
        state::reset_flags();
        std::string pattern = (std::filesystem::temp_directory_path() / "kw-ads-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine_ = std::make_unique<engine::Engine>(
            engine::EngineConfig{std::filesystem::path(KESTREL_FIXTURE_DIR) / "services", 1});
        engine_->add_system(std::make_unique<engine::StoreSystem>(dir_ / "progress.db"));
        primary_ = &engine_->add_system(std::make_unique<sdk::PrimaryAds>(
            *engine_, sdk::PrimaryAds::Options{sdk::AdBehaviour::fill, quick_ads()}));
        second_ = &engine_->add_system(std::make_unique<sdk::SecondAds>(
            *engine_, sdk::SecondAds::Options{sdk::AdBehaviour::fill, quick_ads()}));
        sdk::PushService::Options push;
        push.start =
            std::chrono::sys_days{std::chrono::year{2026} / 12 / 23} + std::chrono::hours{21};
        push_ = &engine_->add_system(
            std::make_unique<sdk::PushService>(*engine_, dir_ / "notifications.log", push));
        engine_->add_system(std::make_unique<sdk::ShareService>());
    }
    void TearDown() override {
        engine_.reset();
        state::reset_flags();
        std::filesystem::remove_all(dir_);
    }

    void run_frames(int frames) {
        for (int i = 0; i < frames; ++i)
            engine_->frame(0.02f);
    }
    void run_seconds(double seconds) { run_frames(static_cast<int>(seconds / 0.02 + 0.5)); }
    // Until neither network shows a full-screen ad and every event is delivered.
    void run_until_quiet() {
        for (int i = 0; i < 500; ++i) {
            if (!sdk::full_screen_ad_showing(*engine_) && primary_->pending_events() == 0 &&
                second_->pending_events() == 0)
                return;
            run_frames(1);
        }
        FAIL() << "the ad networks never went quiet";
    }

    // The ad manager of the "Ads" scene, prepared as at start-up: interstitial, second network
    // and a rewarded video requested, every load answered.
    AdsManager& prepared_manager() {
        engine_->load_scene_now("Ads");
        AdsManager* manager = AdsManager::Instance(*engine_);
        EXPECT_NE(manager, nullptr);
        manager->initPrimaryInterstitial("interstitial-unit");
        manager->InitSecondaryadd("second-game");
        manager->RequestRewardBasedVideo("rewarded-unit");
        run_until_quiet();
        return *manager;
    }

    std::int64_t cash() {
        return engine::progress_store(*engine_).get_int(state::keys::kTotalScore);
    }
    std::int64_t gold() {
        return engine::progress_store(*engine_).get_int(state::keys::kTotalGold);
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    sdk::PrimaryAds* primary_ = nullptr;
    sdk::SecondAds* second_ = nullptr;
    sdk::PushService* push_ = nullptr;
};

}  // namespace kw::services::testing
