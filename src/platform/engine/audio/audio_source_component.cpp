#include "platform/engine/audio/audio_source_component.hpp"

#include "platform/engine/audio/audio_system.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/transform.hpp"

namespace kw::engine {

AudioSystem* AudioSourceComponent::audio_system() const {
    return engine().system<AudioSystem>();
}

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
        warned_no_system_ = true;
        log("AudioSource on " + game_object().path() + ": the engine has no AudioSystem");
    }
    if (play_on_awake)
        play();
}

void AudioSourceComponent::on_disable() {
    stop();
    leave_mixer();
}

void AudioSourceComponent::on_destroy() {
    leave_mixer();
}

void AudioSourceComponent::leave_mixer() {
    if (AudioSystem* system = audio_system())
        system->mixer().remove_source(this);
}

}  // namespace kw::engine
