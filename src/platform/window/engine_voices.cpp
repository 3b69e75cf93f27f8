/*
 * Turns the voices the engine's audio mixer has active into targets for sound output, each with
 * decoded samples, a place in the clip, a pitch and a gain per side. engine_voices finds the
 * listener once, then takes each voice through the clip cache, the spatial gain and the player's
 * volumes, dropping it at the first step that leaves nothing to hear. The cache belongs to the
 * caller and must outlive the targets, which point into it.
 */
#include "platform/window/engine_voices.hpp"

#include <algorithm>

#include "platform/engine/audio/audio_system.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/transform.hpp"
#include "platform/engine/render/camera.hpp"

namespace kw::window {
namespace {

// About -80 dB: below the last bit of 16-bit sound.
constexpr float kInaudible = 1e-4f;

std::optional<Listener> find_listener(const engine::Engine& engine) {
    const engine::Camera* camera = engine::view_camera(engine);
    if (camera == nullptr)
        return std::nullopt;
    const engine::Transform& transform = camera->transform();
    return Listener{transform.position(), transform.right()};
}

}  // namespace

const PcmClip* ClipCache::get(const engine::AudioClip& clip) {
    if (clip.path.empty())
        return nullptr;
    auto it = clips_.find(clip.path);
    if (it == clips_.end()) {
        PcmResult loaded = load_wav(clip.path);
        if (!loaded.clip)
            engine::log("Audio: cannot play " + clip.path.string() + ": " + loaded.error);
        auto decoded = loaded.clip ? std::make_unique<PcmClip>(std::move(*loaded.clip)) : nullptr;
        // A failed load is stored too, as null, so the next request for that path finds the entry
        // and neither reads the file nor logs again.
        it = clips_.emplace(clip.path, std::move(decoded)).first;
    }
    return it->second.get();
}

std::vector<VoiceTarget> engine_voices(const engine::Engine& engine, ClipCache& clips,
                                       const MixVolumes& volumes) {
    std::vector<VoiceTarget> targets;
    const auto* system = engine.system<engine::AudioSystem>();
    if (system == nullptr)
        return targets;
    const std::optional<Listener> listener = find_listener(engine);
    for (const engine::ActiveVoice& voice : system->mixer().active_voices()) {
        const PcmClip* clip = voice.clip ? clips.get(*voice.clip) : nullptr;
        if (clip == nullptr || clip->frames() == 0)
            continue;
        const engine::AudioSource& source = *voice.source;
        StereoGain gain = spatial_gain(source, voice.volume, source.world_position(), listener);
        const float volume =
            volumes.master * (source.interface_channel ? volumes.interface : volumes.effects);
        gain.left *= volume;
        gain.right *= volume;
        // The louder side decides, so a voice heard on one side only stays. With both volumes at
        // 0.5, a gain of 0.0003 becomes 0.000075 and is dropped.
        if (std::max(gain.left, gain.right) < kInaudible)
            continue;
        targets.push_back(
            {voice.id, clip, voice.time, source.pitch, gain, !voice.one_shot && source.loop});
    }
    return targets;
}

}  // namespace kw::window
