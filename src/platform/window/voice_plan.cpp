/*
 * Works out stereo gains from a source's place and compares each frame's voices with what the
 * mixer was last told. VoiceTracker::update marks every known voice unseen, sends Play or Update
 * for the listed ones, then drops those left unseen. It therefore needs the complete list on each
 * call, since a voice left out counts as ended. The commands must reach the mixer in full, because
 * known_ is updated as if they had been applied.
 */
#include "platform/window/voice_plan.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace kw::window {
namespace {

// Even a source hard to one side leaves some sound in the far ear, as a head does.
constexpr float kMaxSpatialPan = 0.75f;
// A jump larger than this between where the engine has a voice and where it should be by now
// is a seek (set_time), not drift.
constexpr double kSeekSeconds = 0.1;
constexpr float kGainEpsilon = 1e-3f;

}  // namespace

StereoGain pan_gain(float pan) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Only the side away from the sound is lowered: pan 0.5 gives the left side cos(45°), about
    // 0.707, and leaves the right at 1.
    const float fall = std::cos(std::abs(pan) * std::numbers::pi_v<float> / 2.0f);
    return pan >= 0.0f ? StereoGain{fall, 1.0f} : StereoGain{1.0f, fall};
}

StereoGain spatial_gain(const engine::AudioSource& source, float volume,
                        std::optional<glm::vec3> position,
                        const std::optional<Listener>& listener) {
    if (!position || !listener)
        return {volume, volume};
    const glm::vec3 offset = *position - listener->position;
    const float distance = glm::length(offset);
    const float blend = std::clamp(source.spatial_blend, 0.0f, 1.0f);
    // Almost on top of the listener the direction is undefined, so the guard avoids a division by
    // zero and centres the sound.
    const float side = distance > 1e-4f ? glm::dot(offset / distance, listener->right) : 0.0f;
    // A fully spatial source hard to the right reaches pan 0.75, which leaves the left ear
    // cos(67.5°), about 0.38.
    const StereoGain pan = pan_gain(side * kMaxSpatialPan * blend);
    const float gain = volume * source.distance_gain(distance);
    return {pan.left * gain, pan.right * gain};
}

VoiceTracker::VoiceTracker(int device_rate) : device_rate_(std::max(device_rate, 1)) {}

MixCommand VoiceTracker::command_for(MixCommand::Kind kind, const VoiceTarget& target) const {
    MixCommand command;
    command.kind = kind;
    command.voice = target.id;
    command.clip = target.clip;
    const double clip_rate = target.clip->sample_rate;
    command.position = target.seconds * clip_rate;
    // A 44100 Hz clip on a 48000 Hz device at pitch 1 advances 0.91875 clip frames per output
    // frame. Negative pitch becomes 0, which holds the position.
    command.rate = clip_rate / device_rate_ * std::max(target.pitch, 0.0f);
    command.gain_left = target.gain.left;
    command.gain_right = target.gain.right;
    command.loop = target.loop;
    return command;
}

std::vector<MixCommand> VoiceTracker::update(std::span<const VoiceTarget> voices,
                                             float frame_seconds) {
    std::vector<MixCommand> commands;
    for (auto& [id, known] : known_)
        known.seen = false;
    for (const VoiceTarget& target : voices) {
        auto it = known_.find(target.id);
        if (it == known_.end()) {
            commands.push_back(command_for(MixCommand::Kind::Play, target));
            known_.emplace(target.id, Known{target, true});
            continue;
        }
        const VoiceTarget& before = it->second.target;
        double expected = before.seconds + frame_seconds * std::max(before.pitch, 0.0f);
        const double length = static_cast<double>(target.clip->frames()) / target.clip->sample_rate;
        if (target.loop && length > 0.0)
            expected = std::fmod(expected, length);
        double drift = std::abs(target.seconds - expected);
        // Distance is measured the short way round the loop: in a 10 s clip, 9.98 expected against
        // 0.01 reported differs by 9.97 directly but only 0.03 across the seam, so it is no seek.
        if (target.loop && length > 0.0)
            drift = std::min(drift, length - drift);
        const bool seek = drift > kSeekSeconds;
        const bool changed = seek || target.loop != before.loop || target.pitch != before.pitch ||
                             std::abs(target.gain.left - before.gain.left) > kGainEpsilon ||
                             std::abs(target.gain.right - before.gain.right) > kGainEpsilon;
        if (changed) {
            MixCommand command = command_for(MixCommand::Kind::Update, target);
            command.seek = seek;
            commands.push_back(command);
            it->second.target = target;
        } else {
            // Gains stay as last sent, so a slow change adds up against them until it passes the
            // threshold; storing them here would let many tiny steps go unheard.
            it->second.target.seconds = target.seconds;
        }
        it->second.seen = true;
    }
    for (auto it = known_.begin(); it != known_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        const VoiceTarget& last = it->second.target;
        // The clip is read after its voice has left the list, so it must still exist at this
        // point.
        const double length = static_cast<double>(last.clip->frames()) / last.clip->sample_rate;
        // Within two frames of its end the engine let it run out; the mixer, a little behind,
        // plays the rest.
        const bool ran_out =
            !last.loop && last.seconds + 2.0 * frame_seconds * std::max(last.pitch, 0.0f) >= length;
        if (!ran_out)
            commands.push_back(command_for(MixCommand::Kind::Stop, last));
        // The id is forgotten in both cases, so if it turns up again it gets a fresh Play.
        it = known_.erase(it);
    }
    return commands;
}

}  // namespace kw::window
