/*
 * Gives each test a new temporary folder and an engine that a GamesService can be added to. The
 * folder is made before the test body and deleted after it, so no state passes from one test to
 * another. Tests then call frame() to move the service on.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/core/engine.hpp"
#include "platform/sdk/games_service.hpp"

namespace kw::sdk::testing {

// An engine with a games service whose state file lives in a fresh folder.
class GamesServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's, so it needs a writable string, which
        // afterwards holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "kw-sdk-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path state_file() const { return dir_ / "games_service.json"; }

    GamesService& add_service(GamesService::Options options = {}) {
        return engine_.add_system(std::make_unique<GamesService>(state_file(), options));
    }
    // Initialised, active and signed in, with the sign-in answer delivered.
    GamesService& signed_in_service(GamesService::Options options = {}) {
        GamesService& service = add_service(options);
        service.initialize(GamesServiceConfigBuilder().build());
        service.activate();
        service.sign_in(nullptr);
        // Steps until no answer is outstanding; an answer that never came would keep this loop
        // running.
        while (service.pending_answers() > 0)
            frame();
        return service;
    }
    void frame() { engine_.frame(1.0f / 60.0f); }

    static void write_file(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::filesystem::path dir_;
    engine::Engine engine_;
};

}  // namespace kw::sdk::testing
