/*
 * Runs the playback state of one main voice and a list of one-shots. Starting a sound creates a
 * voice with a fresh id, and advance() moves the voices and drops the finished ones. One pause
 * flag covers them all. While `playing_` is set the main voice has a clip, which advance() relies
 * on.
 */
#include "platform/engine/audio/audio_source.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace kw::engine {
namespace {

// Voices are told apart by the output that plays them, across frames. The game thread is the
// only caller, the atomic only keeps a test's second engine honest.
std::uint64_t next_voice_id() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

void AudioSource::play() {
    if (!clip) {
        return;
    }
    main_ = AudioVoice{clip, 0.0f, 1.0f, next_voice_id()};
    playing_ = true;
    paused_ = false;
}

void AudioSource::pause() {
    // An idle source does not become paused, so a one-shot started later is not held back.
    if (playing_ || !one_shots_.empty()) {
        paused_ = true;
    }
}

void AudioSource::unpause() {
    paused_ = false;
}

void AudioSource::stop() {
    main_ = AudioVoice{};
    playing_ = false;
    paused_ = false;
    one_shots_.clear();
}

void AudioSource::play_one_shot(AudioClipRef sound, float volume_scale) {
    if (!sound) {
        return;
    }
    // The pause flag is left alone: a one-shot added to a paused source waits at 0 until the pause
    // is lifted.
    one_shots_.push_back(
        AudioVoice{std::move(sound), 0.0f, std::max(volume_scale, 0.0f), next_voice_id()});
}

void AudioSource::set_time(float seconds) {
    // The captured clip comes first, since `clip` may have been changed after play() and have
    // another length.
    const AudioClipRef& source = main_.clip ? main_.clip : clip;
    seconds = std::max(seconds, 0.0f);
    if (source && source->length > 0.0f) {
        seconds = std::min(seconds, source->length);
    }
    main_.time = seconds;
}

void AudioSource::advance(float seconds) {
    // Written as a negation so that NaN is rejected too.
    if (paused_ || !(seconds > 0.0f)) {
        return;
    }
    const float step = seconds * std::max(pitch, 0.0f);
    if (playing_) {
        const float length = main_.clip->length;
        main_.time += step;
        if (loop) {
            // At length 2, a time of 2.2 wraps to 0.2. Length 0 is handled apart because fmod() by
            // zero gives NaN.
            main_.time = length > 0.0f ? std::fmod(main_.time, length) : 0.0f;
        } else if (main_.time >= length) {
            main_ = AudioVoice{};
            playing_ = false;
        }
    }
    for (AudioVoice& voice : one_shots_) {
        voice.time += step;
    }
    std::erase_if(one_shots_,
                  [](const AudioVoice& voice) { return voice.time >= voice.clip->length; });
}

float AudioSource::distance_gain(float distance) const {
    // The floor keeps the divisions away from zero, and `far` is never below `near`, as clamp()
    // requires.
    const float near = std::max(min_distance, 1e-3f);
    const float far = std::max(max_distance, near);
    const float d = std::clamp(distance, near, far);
    float gain = 1.0f;
    if (rolloff == AudioRolloff::Logarithmic) {
        // With `near` 1 and `d` 4 the gain is 0.25. It does not reach 0 at `far`, unlike the
        // linear branch.
        gain = near / d;
    } else if (far > near) {
        gain = 1.0f - (d - near) / (far - near);
    }
    const float blend = std::clamp(spatial_blend, 0.0f, 1.0f);
    // A gain of 0.25 at blend 0.5 gives 0.5 + 0.125 = 0.625.
    return (1.0f - blend) + blend * gain;
}

}  // namespace kw::engine
