#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/audio/audio_module.hpp"
#include "platform/engine/audio/audio_source_component.hpp"
#include "platform/engine/audio/audio_system.hpp"
#include "platform/engine/core/engine.hpp"

namespace kw::engine::testing {

// An engine whose asset folder holds one sound file, with two clips of known length added in
// code, stepped in frames of 1/8 s.
class AudioScene : public ::testing::Test {
protected:
    static constexpr float kStep = 0.125f;

    void SetUp() override {
        audio_module().register_types();
        assets = std::filesystem::path(KESTREL_TEST_BINARY_DIR) / "audio_assets";
        std::filesystem::create_directories(assets / "sounds");
        std::ofstream(assets / "sounds" / "beep.ogg") << "not decoded";
        engine = std::make_unique<Engine>(EngineConfig{assets, 1});
        audio = &engine->add_system(std::make_unique<AudioSystem>(*engine));
        audio->clips().add(AudioClip{"music", 2.0f, {}});
        audio->clips().add(AudioClip{"shot", 0.5f, {}});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->frame(kStep);
    }
    // A source set up before its object wakes, as a scene file would give it.
    AudioSourceComponent& source(const std::string& name, const std::string& clip,
                                 const std::function<void(AudioSourceComponent&)>& setup = {}) {
        GameObject& o = engine->create_object(name);
        o.set_active(false);
        auto& s = o.add_component<AudioSourceComponent>();
        s.clip = audio->clips().find(clip);
        if (setup)
            setup(s);
        o.set_active(true);
        return s;
    }
    void write_scene(const std::filesystem::path& file, const std::string& objects) {
        std::ofstream(file) << R"({"objects": [)" << objects << "]}";
    }

    std::filesystem::path assets;
    std::unique_ptr<Engine> engine;
    AudioSystem* audio = nullptr;
};

}  // namespace kw::engine::testing
