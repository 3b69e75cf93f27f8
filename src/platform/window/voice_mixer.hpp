#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/window/pcm_clip.hpp"
#include "platform/window/peak_limiter.hpp"

namespace kw::window {

// One instruction from the game thread to the mixer. Trivially copyable: it crosses threads in
// a lock-free queue. Clips are owned by the game side and outlive every voice that plays them.
struct MixCommand {
    enum class Kind : std::uint8_t {
        Play,    // start `voice` on `clip` at `position` (replaces a voice of the same id)
        Update,  // new gains, rate and loop flag; with `seek`, also jump to `position`
        Stop,    // fade `voice` out and drop it
    };
    Kind kind = Kind::Play;
    std::uint64_t voice = 0;
    const PcmClip* clip = nullptr;  // Play only; not null
    double position = 0.0;          // clip frames
    double rate = 1.0;              // clip frames per output frame (clip rate, device rate, pitch)
    float gain_left = 0.0f;
    float gain_right = 0.0f;
    bool loop = false;
    bool seek = false;
};

// The mixing core, owned by the mixer thread: voices that read clips at their own rate with
// linear interpolation, gains ramped over each buffer so that changes do not click, short fades
// where a voice starts mid-clip or is stopped, and a peak limiter on the sum. No allocation, no
// locks, no system calls: it runs inside the audio callback.
class VoiceMixer {
public:
    static constexpr std::size_t kMaxVoices = 96;

    // `device_rate` in frames per second, > 0.
    explicit VoiceMixer(int device_rate);

    void apply(const MixCommand& command);
    // Overwrites `stereo` (interleaved left, right; even length) with the next frames of every
    // voice, limited (and so delayed by the limiter's look-ahead), and moves the voices on.
    void render(std::span<float> stereo);

    std::size_t voice_count() const;
    // True while the voice plays (or fades out).
    bool has_voice(std::uint64_t id) const;

private:
    struct Voice {
        bool active = false;
        std::uint64_t id = 0;
        const PcmClip* clip = nullptr;
        double position = 0.0;
        double rate = 1.0;
        float gain_left = 0.0f;  // gains reached at the end of the last buffer
        float gain_right = 0.0f;
        float target_left = 0.0f;
        float target_right = 0.0f;
        float fade = 1.0f;  // 0..1, rising after a mid-clip start, falling after Stop
        bool releasing = false;
        bool loop = false;
    };

    Voice* find(std::uint64_t id);
    Voice& free_slot();
    void mix_voice(Voice& voice, std::span<float> stereo) const;

    std::array<Voice, kMaxVoices> voices_{};
    float fade_step_;  // per output frame
    PeakLimiter limiter_;
};

}  // namespace kw::window
