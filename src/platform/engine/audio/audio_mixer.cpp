/*
 * Advances the tracked sources and lists the voices to be heard. Both walks ask held() about each
 * source, so the global pause stops time and output together. The voice list is built afresh from
 * the sources on every call.
 */
#include "platform/engine/audio/audio_mixer.hpp"

#include <algorithm>

namespace kw::engine {

void AudioMixer::add_source(AudioSource* source) {
    // A source listed twice would advance twice per step and report each voice twice.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
        sources_.push_back(source);
    }
}

void AudioMixer::remove_source(const AudioSource* source) {
    std::erase(sources_, source);
}

void AudioMixer::step(float seconds) {
    for (AudioSource* source : sources_) {
        if (!held(*source)) {
            source->advance(seconds);
        }
    }
}

void AudioMixer::set_listener_volume(float volume) {
    listener_volume_ = std::clamp(volume, 0.0f, 1.0f);
}

std::vector<ActiveVoice> AudioMixer::active_voices() const {
    std::vector<ActiveVoice> voices;
    for (const AudioSource* source : sources_) {
        if (held(*source) || source->is_paused()) {
            continue;
        }
        // Muted voices are still listed, at volume 0. The one-shot scale is applied after the
        // clamp: 0.5 × listener 0.8 × scale 2 gives 0.8.
        const float base =
            source->mute ? 0.0f : std::clamp(source->volume, 0.0f, 1.0f) * listener_volume_;
        if (source->is_playing()) {
            voices.push_back({source, source->playing_clip(), source->time(), base, false,
                              source->playing_voice_id()});
        }
        for (const AudioVoice& voice : source->one_shots()) {
            voices.push_back(
                {source, voice.clip, voice.time, base * voice.volume_scale, true, voice.id});
        }
    }
    return voices;
}

}  // namespace kw::engine
