#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/sdk/games_service.hpp"
#include "services/games_service_ids.hpp"
#include "services/play_services_script.hpp"
#include "services/services_module.hpp"

namespace kw::services::testing {

// Stands for a game controller: every frame it requests its achievement while the key is 0 or
// less, the way the mission and wave controllers do.
class UnlockRequester : public engine::Component {
public:
    std::string achievement;
    int requests = 0;

protected:
    void update() override {
        if (engine::progress_store(engine()).get_int(achievement) > 0)
            return;
        ++requests;
        playServicesScript::UnlockAchievement(engine(), std::string(games_service_id(achievement)));
    }
};

inline void register_test_types() {
    services_module().register_types();
    engine::TypeRegistry::global()
        .add<UnlockRequester>("UnlockRequester")
        .field("achievement", &UnlockRequester::achievement);
}

// An engine over the services fixtures with a fresh store and games service.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_test_types();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kw-services-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine_ = std::make_unique<engine::Engine>(
            engine::EngineConfig{std::filesystem::path(KESTREL_FIXTURE_DIR) / "services", 1});
        engine_->add_system(std::make_unique<engine::StoreSystem>(dir_ / "progress.db"));
        service_ = &engine_->add_system(std::make_unique<sdk::GamesService>(
            dir_ / "games_service.json", sdk::GamesService::Options{{}, 1}));
    }
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }

    // A fresh engine, store and service within one test.
    void reset() {
        TearDown();
        SetUp();
    }
    // Signed in before any scene, as after the menu's sign-in.
    void sign_in() {
        service_->initialize(sdk::GamesServiceConfigBuilder().build());
        service_->activate();
        service_->sign_in(nullptr);
        run(2);
        ASSERT_TRUE(service_->signed_in());
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            engine_->frame(0.02f);
    }
    engine::ProgressStore& store() { return engine::progress_store(*engine_); }
    std::string id(std::string_view name) { return std::string(games_service_id(name)); }

    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    sdk::GamesService* service_ = nullptr;
};

}  // namespace kw::services::testing
