/*
 * Mixes sound voices held in a fixed array of slots into one stereo buffer. Commands passed to
 * `apply` only change a slot's state; `render` then clears the buffer, lets each active voice add
 * its samples and runs the sum through the limiter. A voice frees its slot by going inactive, at
 * the end of its clip or of its fade. Nothing here locks, so `apply` and `render` must not run at
 * the same time.
 */
#include "platform/window/voice_mixer.hpp"

#include <algorithm>
#include <cmath>

namespace kw::window {
namespace {

constexpr float kFadeSeconds = 0.005f;

}  // namespace

// At 48000 frames per second a fade lasts 240 frames, a step of 1/240. The inner `max` keeps the
// step at 1 or less for tiny rates.
VoiceMixer::VoiceMixer(int device_rate)
    : fade_step_(1.0f / std::max(1.0f, kFadeSeconds * static_cast<float>(device_rate))),
      limiter_(device_rate) {}

VoiceMixer::Voice* VoiceMixer::find(std::uint64_t id) {
    for (Voice& voice : voices_) {
        // Inactive slots keep their old id, hence the first test. Voices fading out are still
        // found.
        if (voice.active && voice.id == id)
            return &voice;
    }
    return nullptr;
}

VoiceMixer::Voice& VoiceMixer::free_slot() {
    // Judges by target gains, not by the clip's samples. A voice fading out counts as silent, so
    // it is the first to be cut off.
    const auto loudness = [](const Voice& v) {
        return v.releasing ? 0.0f : std::max(v.target_left, v.target_right);
    };
    Voice* quietest = &voices_[0];
    for (Voice& voice : voices_) {
        if (!voice.active)
            return voice;
        if (loudness(voice) < loudness(*quietest))
            quietest = &voice;
    }
    // Full: the quietest voice makes room, as a listener would miss it least.
    return *quietest;
}

void VoiceMixer::apply(const MixCommand& command) {
    Voice* voice = find(command.voice);
    switch (command.kind) {
        case MixCommand::Kind::Play: {
            // Leaves before touching any slot, so a voice already playing under this id carries
            // on.
            if (command.clip == nullptr || command.clip->frames() == 0)
                return;
            // Reusing the slot of the same id keeps ids unique among active voices, which `find`
            // relies on.
            Voice& slot = voice != nullptr ? *voice : free_slot();
            slot = Voice{};
            slot.active = true;
            slot.id = command.voice;
            slot.clip = command.clip;
            // Position and rate are held at zero or above because `mix_voice` turns the position
            // into an unsigned index.
            slot.position = std::max(0.0, command.position);
            slot.rate = std::max(0.0, command.rate);
            // Gain starts at its target, so a new voice does not ramp up from silence over its
            // first buffer.
            slot.gain_left = slot.target_left = command.gain_left;
            slot.gain_right = slot.target_right = command.gain_right;
            slot.loop = command.loop;
            // From the start a clip begins as it was made; joined midway it would click.
            slot.fade = slot.position > 0.0 ? 0.0f : 1.0f;
            return;
        }
        case MixCommand::Kind::Update:
            if (voice == nullptr || voice->releasing)
                return;
            voice->target_left = command.gain_left;
            voice->target_right = command.gain_right;
            voice->rate = std::max(0.0, command.rate);
            voice->loop = command.loop;
            // A position past the end is settled in `mix_voice`: a looping voice wraps, another
            // ends.
            if (command.seek)
                voice->position = std::max(0.0, command.position);
            return;
        case MixCommand::Kind::Stop:
            if (voice != nullptr)
                voice->releasing = true;
            return;
    }
}

// Adds to what `stereo` already holds. It needs at least one output frame, as the ramp steps
// divide by that number; `render` sees to it.
void VoiceMixer::mix_voice(Voice& voice, std::span<float> stereo) const {
    const PcmClip& clip = *voice.clip;
    const std::size_t frames = clip.frames();
    const auto length = static_cast<double>(frames);
    const std::size_t out_frames = stereo.size() / 2;
    const float step_left = (voice.target_left - voice.gain_left) / static_cast<float>(out_frames);
    const float step_right =
        (voice.target_right - voice.gain_right) / static_cast<float>(out_frames);
    const bool stereo_clip = clip.channels == 2;
    for (std::size_t i = 0; i < out_frames; ++i) {
        if (voice.position >= length) {
            if (!voice.loop || length <= 0.0) {
                voice.active = false;
                return;
            }
            // Keeps the overshoot so that loops stay in time: 1002.5 in a clip of 1000 frames
            // becomes 2.5.
            voice.position = std::fmod(voice.position, length);
        }
        voice.fade =
            voice.releasing ? voice.fade - fade_step_ : std::min(1.0f, voice.fade + fade_step_);
        if (voice.fade <= 0.0f) {
            voice.active = false;
            return;
        }
        const auto index = static_cast<std::size_t>(voice.position);
        const auto frac = static_cast<float>(voice.position - static_cast<double>(index));
        std::size_t next = index + 1;
        // Past the last frame a loop blends into frame 0, while a single play holds its last
        // sample.
        if (next >= frames)
            next = voice.loop ? 0 : index;
        const auto read = [&](std::size_t frame, std::size_t channel) {
            return clip.samples[frame * static_cast<std::size_t>(clip.channels) + channel];
        };
        const auto at = [&](std::size_t channel) {
            // Position 10.25 gives three quarters of frame 10 and one quarter of frame 11.
            return read(index, channel) + (read(next, channel) - read(index, channel)) * frac;
        };
        const float left = at(0);
        const float right = stereo_clip ? at(1) : left;
        // Counting from `i + 1` lands the last frame on the target, and the next buffer goes on
        // from there without a repeated step.
        const float gain_left = voice.gain_left + step_left * static_cast<float>(i + 1);
        const float gain_right = voice.gain_right + step_right * static_cast<float>(i + 1);
        stereo[2 * i] += left * gain_left * voice.fade;
        stereo[2 * i + 1] += right * gain_right * voice.fade;
        voice.position += voice.rate;
        // Ending the voice now, not in the next buffer, keeps `voice_count` and `has_voice` right
        // as soon as `render` returns.
        if (voice.position >= length && !voice.loop) {
            voice.active = false;
            return;
        }
    }
    voice.gain_left = voice.target_left;
    voice.gain_right = voice.target_right;
}

void VoiceMixer::render(std::span<float> stereo) {
    std::fill(stereo.begin(), stereo.end(), 0.0f);
    if (stereo.size() < 2)
        return;
    for (Voice& voice : voices_) {
        if (voice.active)
            mix_voice(voice, stereo);
    }
    // Runs even with no active voice, so that sound still held in the look-ahead comes out.
    limiter_.process(stereo);
}

std::size_t VoiceMixer::voice_count() const {
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

bool VoiceMixer::has_voice(std::uint64_t id) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [id](const Voice& v) { return v.active && v.id == id; });
}

}  // namespace kw::window
