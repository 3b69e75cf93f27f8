#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/audio/audio_source.hpp"
#include "platform/engine/core/component.hpp"

namespace kw::engine {

class AudioSystem;

// A sound emitter on an object (scene type "AudioSource"): the AudioSource model with the
// component lifecycle. While enabled on an active object it is tracked by the engine's
// AudioSystem mixer; enabling plays the clip when play_on_awake is set, disabling stops it
// (the one-shots of an interface source play out, kept by the AudioSystem). The fields, play,
// pause, unpause, stop and is_playing are the model's.
class AudioSourceComponent : public Component, public AudioSource {
public:
    using AudioSource::play_one_shot;
    // Lays the registered clip `name` over whatever plays, at volume × `volume_scale` (>= 0).
    // An unknown name logs one line and plays nothing.
    void play_one_shot(std::string_view name, float volume_scale = 1.0f);

    // The object's world position.
    std::optional<glm::vec3> world_position() const override;

    // Registers the scene type "AudioSource": its fields and methods by their scene names.
    static void register_type(TypeRegistry& types);

protected:
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    AudioSystem* audio_system() const;
    void leave_mixer();

    bool warned_no_system_ = false;
};

}  // namespace kw::engine
