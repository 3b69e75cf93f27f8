#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "platform/engine/audio/audio_clip.hpp"

namespace kw::engine {

enum class AudioRolloff { Logarithmic, Linear, Custom };

// One sound playing on a source.
struct AudioVoice {
    AudioClipRef clip;
    float time = 0.0f;          // seconds into the clip
    float volume_scale = 1.0f;  // on top of the source's volume
    std::uint64_t id = 0;       // unique per play() or play_one_shot() in the process; 0: none
};

// A silent model of a sound emitter: its settings, its main clip and the one-shot sounds laid
// over it. Time moves only through advance(), which the mixer calls.
class AudioSource {
public:
    virtual ~AudioSource() = default;

    AudioClipRef clip;           // the main clip; a change takes effect at the next play()
    float volume = 1.0f;         // 0..1
    float pitch = 1.0f;          // playback rate; below 0 counts as 0
    float spatial_blend = 0.0f;  // 0 = flat (2D), 1 = fully positional
    float doppler_level = 1.0f;
    bool bypass_effects = false;
    bool bypass_listener_effects = false;
    bool bypass_reverb_zones = false;
    float min_distance = 1.0f;    // metres; full volume up to here
    float max_distance = 500.0f;  // metres
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
    bool loop = false;
    bool mute = false;                   // silences the output; time still moves
    bool play_on_awake = true;           // read by the owning component when it wakes
    bool ignore_listener_pause = false;  // keeps playing through the mixer's global pause
    // Heard on the interface channel (buttons, confirmations, stings) rather than with the
    // effects of the world; the player's desktop settings give each channel its own volume.
    bool interface_channel = false;

    // Starts the main clip from 0 and lifts a pause; nothing without a clip.
    void play();
    // Holds the main clip and the one-shots where they are.
    void pause();
    void unpause();
    // Ends the main clip (time back to 0) and every one-shot.
    void stop();
    // Lays `sound` over whatever plays, at volume × `volume_scale` (>= 0); the main clip is
    // neither stopped nor restarted. Nothing for a null clip.
    void play_one_shot(AudioClipRef sound, float volume_scale = 1.0f);
    // Takes over the one-shots of `other` where they are, with their voice ids, so that they
    // play on here as the same voices.
    void take_one_shots(const AudioSource& other) { one_shots_ = other.one_shots_; }

    // The main clip plays (false while paused or stopped).
    bool is_playing() const { return playing_ && !paused_; }
    bool is_paused() const { return paused_; }
    // Position of the main clip in seconds.
    float time() const { return main_.time; }
    // Moves the main clip to `seconds`, held within 0..clip length when the length is known.
    void set_time(float seconds);
    // The clip the main voice plays (captured at play()); null when stopped.
    const AudioClipRef& playing_clip() const { return main_.clip; }
    // Id of the main voice, new at each play(); 0 when stopped.
    std::uint64_t playing_voice_id() const { return main_.id; }
    const std::vector<AudioVoice>& one_shots() const { return one_shots_; }

    // Moves every voice on by seconds × pitch unless paused; a voice that is not looping ends
    // at its clip length (a clip of unknown length 0 ends at once, or loops nothing). `seconds`
    // >= 0.
    void advance(float seconds);

    // Gain for a listener `distance` metres away, from the roll-off between min and max
    // distance, mixed with 1 by the spatial blend. Custom has no curve here and rolls off like
    // Linear.
    float distance_gain(float distance) const;

    // Where the sound comes from, in world space; nullopt for a source with no place in the
    // world, which is heard from the listener's own position.
    virtual std::optional<glm::vec3> world_position() const { return std::nullopt; }

private:
    AudioVoice main_;
    bool playing_ = false;
    bool paused_ = false;
    std::vector<AudioVoice> one_shots_;
};

}  // namespace kw::engine
