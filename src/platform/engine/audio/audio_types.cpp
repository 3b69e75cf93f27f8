/*
 * Describes the audio source to the engine's global type registry, pairing text names with member
 * pointers of AudioSource. Data loaded by name can then set its fields, and code that knows a
 * method only by its text can call it.
 */
#include "platform/engine/audio/audio_types.hpp"

#include "platform/engine/audio/audio_data.hpp"
#include "platform/engine/audio/audio_source_component.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::engine {

// The strings are the outside contract, the members behind them are not: a C++ member can be
// renamed freely, but a changed string no longer matches scene files or calls by name. With "Play"
// listed here, invoke("Play", 2.0) on such a component finds the method.
void register_audio_types() {
    TypeRegistry::global()
        .add<AudioSourceComponent>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("spatial_blend", &AudioSource::spatial_blend)
        .field("doppler_level", &AudioSource::doppler_level)
        .field("bypass_effects", &AudioSource::bypass_effects)
        .field("bypass_listener_effects", &AudioSource::bypass_listener_effects)
        .field("bypass_reverb_zones", &AudioSource::bypass_reverb_zones)
        .field("min_distance", &AudioSource::min_distance)
        .field("max_distance", &AudioSource::max_distance)
        .field("rolloff", &AudioSource::rolloff)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("play_on_awake", &AudioSource::play_on_awake)
        .field("ignore_listener_pause", &AudioSource::ignore_listener_pause)
        .method("Play", &AudioSource::play)
        .method("Pause", &AudioSource::pause)
        .method("UnPause", &AudioSource::unpause)
        .method("Stop", &AudioSource::stop);
}

}  // namespace kw::engine
