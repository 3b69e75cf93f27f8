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
    // emplace() reports an insertion only for a new name, so later users of the same missing clip
    // log nothing.
    if (reported_.emplace(name).second)
        log("AudioSource on " + std::string(user) + ": no sound clip '" + std::string(name) + "'");
    return nullptr;
}

void AudioSystem::keep_interface_sounds(const AudioSource& source) {
    // A paused source is dropped because its one-shots would never reach their end.
    if (source.one_shots().empty() || source.is_paused() || mixer_.paused())
        return;
    auto kept = std::make_unique<AudioSource>();
    kept->volume = source.volume;
    kept->pitch = source.pitch;
    kept->mute = source.mute;
    kept->ignore_listener_pause = source.ignore_listener_pause;
    kept->interface_channel = true;
    kept->take_one_shots(source);
    mixer_.add_source(kept.get());
    // Moving the unique_ptr leaves the source at its address, so the mixer's pointer stays valid.
    kept_.push_back(std::move(kept));
}

void AudioSystem::frame_step(float) {
    mixer_.step(engine_->time().unscaled_delta_time);
    // Runs after the mixer step, when finished one-shots are gone. Each source leaves the mixer
    // before erase_if() destroys it.
    std::erase_if(kept_, [this](const std::unique_ptr<AudioSource>& kept) {
        const bool over = kept->one_shots().empty() || mixer_.paused();
        if (over)
            mixer_.remove_source(kept.get());
        return over;
    });
}

}  // namespace kw::engine
