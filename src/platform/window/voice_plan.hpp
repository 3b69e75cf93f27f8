#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/engine/audio/audio_source.hpp"
#include "platform/window/pcm_clip.hpp"
#include "platform/window/voice_mixer.hpp"

namespace kw::window {

// Who hears: the view camera's place and its right-hand axis.
struct Listener {
    glm::vec3 position{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};  // unit length
};

struct StereoGain {
    float left = 1.0f;
    float right = 1.0f;
};

// Balance law: at pan 0 both sides play at full gain; toward +1 (right) the left side falls
// along a quarter cosine, and the other way round. `pan` is held within -1..1.
StereoGain pan_gain(float pan);

// Gain of each side for a source heard at `volume` (already holding mute, one-shot scale and
// the listener volume): the source's distance roll-off and a pan from its direction, both
// weighed by its spatial blend. A source straight ahead, behind or on the listener is centred;
// with no listener or no position the source plays flat at `volume`.
StereoGain spatial_gain(const engine::AudioSource& source, float volume,
                        std::optional<glm::vec3> position, const std::optional<Listener>& listener);

// What the mixer should play for one engine voice this frame.
struct VoiceTarget {
    std::uint64_t id = 0;
    const PcmClip* clip = nullptr;  // not null
    double seconds = 0.0;           // where the engine has the voice
    float pitch = 1.0f;
    StereoGain gain;
    bool loop = false;
};

// Game-thread side of the mixer: remembers which voices the mixer plays and turns each frame's
// engine voices into the few commands that bring it up to date. Voices that end on their own
// are left to finish in the mixer; voices that vanish early (stop, pause) are faded out.
class VoiceTracker {
public:
    // `device_rate` in frames per second, > 0.
    explicit VoiceTracker(int device_rate);

    // `frame_seconds`: how far the engine moved its sources since the last call (unscaled).
    [[nodiscard]] std::vector<MixCommand> update(std::span<const VoiceTarget> voices,
                                                 float frame_seconds);

    std::size_t voice_count() const { return known_.size(); }

private:
    struct Known {
        VoiceTarget target;
        bool seen = false;
    };

    MixCommand command_for(MixCommand::Kind kind, const VoiceTarget& target) const;

    double device_rate_;
    std::unordered_map<std::uint64_t, Known> known_;
};

}  // namespace kw::window
