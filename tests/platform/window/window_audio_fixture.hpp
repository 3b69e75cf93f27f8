#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio/audio_module.hpp"
#include "platform/engine/audio/audio_source_component.hpp"
#include "platform/engine/audio/audio_system.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/render/camera.hpp"

namespace kw::window::testing {

// 16-bit mono PCM at 8 kHz holding `value` throughout.
inline void write_wav(const std::filesystem::path& path, float seconds, float value) {
    const auto frames = static_cast<std::uint32_t>(seconds * 8000.0f);
    std::ofstream out(path, std::ios::binary);
    const auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xFFU));
    };
    out << "RIFF";
    put(36 + frames * 2, 4);
    out << "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(8000, 4);
    put(16000, 4);
    put(2, 2);
    put(16, 2);
    out << "data";
    put(frames * 2, 4);
    const auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 32767.0f));
    for (std::uint32_t i = 0; i < frames; ++i)
        put(sample, 2);
}

// A small scene heard by the view camera at the origin, looking along +Z with +X to its right;
// the asset folder holds "tone" (2 s), "blip" (0.2 s) and a damaged "broken".
class ListenerScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::audio_module().register_types();
        // One folder per test: tests run in parallel and rewrite their files.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        assets = std::filesystem::path(KESTREL_TEST_BINARY_DIR) / "window_audio_assets" /
                 (std::string(test->test_suite_name()) + "." + test->name());
        std::filesystem::create_directories(assets / "sounds");
        write_wav(assets / "sounds" / "tone.wav", 2.0f, 0.5f);
        write_wav(assets / "sounds" / "blip.wav", 0.2f, 0.5f);
        std::ofstream(assets / "sounds" / "broken.wav") << "RIFF....WAVEnothing";
        world = std::make_unique<engine::Engine>(engine::EngineConfig{assets, 1});
        audio = &world->add_system(std::make_unique<engine::AudioSystem>(*world));
        camera = &world->create_object("Camera");
        camera->set_tag("MainCamera");
        camera->add_component<engine::Camera>();
    }

    // A fully positional source at `position` playing `clip` (looping when asked).
    engine::AudioSourceComponent& source(const std::string& clip, glm::vec3 position,
                                         bool loop = false) {
        engine::GameObject& o = world->create_object("Source " + clip);
        o.transform().set_position(position);
        o.set_active(false);
        auto& s = o.add_component<engine::AudioSourceComponent>();
        s.clip = audio->clips().find(clip);
        s.loop = loop;
        s.spatial_blend = 1.0f;
        s.min_distance = 1.0f;
        o.set_active(true);
        return s;
    }

    std::filesystem::path assets;
    std::unique_ptr<engine::Engine> world;
    engine::AudioSystem* audio = nullptr;
    engine::GameObject* camera = nullptr;
};

}  // namespace kw::window::testing
