#include "platform/engine/audio/audio_system.hpp"

#include <filesystem>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"

namespace kw::engine {

AudioSystem::AudioSystem(const Engine& engine) : engine_(&engine) {
    const auto& assets = engine.config().asset_dir;
    if (!assets.empty())
        clips_.load_folder(assets / "sounds");
}

AudioClipRef AudioSystem::clip(std::string_view name, std::string_view user) {
    if (AudioClipRef found = clips_.find(name))
        return found;
    if (reported_.emplace(name).second)
        log("AudioSource on " + std::string(user) + ": no sound clip '" + std::string(name) + "'");
    return nullptr;
}

void AudioSystem::frame_step(float) {
    mixer_.step(engine_->time().unscaled_delta_time);
}

}  // namespace kw::engine
