/*
 * Ties the audio source model to the component lifecycle. Enabling joins the mixer and may start
 * the clip; disabling hands over interface one-shots, stops and leaves the mixer. The mixer holds
 * plain pointers, so the component also leaves it on destruction. The system is looked up at each
 * use, and each use copes with there being none.
 */
#include "platform/engine/audio/audio_source_component.hpp"

#include "platform/engine/audio/audio_data.hpp"
#include "platform/engine/audio/audio_system.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/core/transform.hpp"

namespace kw::engine {

AudioSystem* AudioSourceComponent::audio_system() const {
    return engine().system<AudioSystem>();
}

// Resolves the name to a shared clip, then calls the model's overload, which the using declaration
// in the class keeps visible beside this one. The object's path goes along for the log line about
// an unknown name.
void AudioSourceComponent::play_one_shot(std::string_view name, float volume_scale) {
    AudioSystem* system = audio_system();
    if (system == nullptr)
        return;
    if (AudioClipRef sound = system->clip(name, game_object().path()))
        play_one_shot(std::move(sound), volume_scale);
}

std::optional<glm::vec3> AudioSourceComponent::world_position() const {
    return transform().position();
}

void AudioSourceComponent::on_enable() {
    if (AudioSystem* system = audio_system()) {
        system->mixer().add_source(this);
    } else if (!warned_no_system_) {
        // Set once per component, so repeated enabling does not repeat the message.
        warned_no_system_ = true;
        log("AudioSource on " + game_object().path() + ": the engine has no AudioSystem");
    }
    // Runs at every enable, not just the first, so re-enabling starts the clip again from 0.
    if (play_on_awake)
        play();
}

void AudioSourceComponent::on_disable() {
    // Must come before stop(), which clears the one-shots to be handed over. The main clip is not
    // handed over and ends here.
    if (interface_channel) {
        if (AudioSystem* system = audio_system())
            system->keep_interface_sounds(*this);
    }
    stop();
    leave_mixer();
}

// Removing a source the mixer no longer tracks changes nothing, so this may follow on_disable().
void AudioSourceComponent::on_destroy() {
    leave_mixer();
}

void AudioSourceComponent::leave_mixer() {
    if (AudioSystem* system = audio_system())
        system->mixer().remove_source(this);
}

// The strings are the scene names, separate from the C++ names: a member can be renamed here
// without changing them. The members belong to the AudioSource base.
void AudioSourceComponent::register_type(TypeRegistry& types) {
    types.add<AudioSourceComponent>("AudioSource")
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
        .field("interface_channel", &AudioSource::interface_channel)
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
