#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/audio/audio_source.hpp"

namespace kw::engine {

// One voice that should be heard now, for whatever turns voices into sound.
struct ActiveVoice {
    const AudioSource* source = nullptr;
    AudioClipRef clip;
    float time = 0.0f;    // seconds into the clip
    float volume = 0.0f;  // source volume × one-shot scale × listener volume; 0 when muted
    bool one_shot = false;
    std::uint64_t id = 0;  // the voice's own id, the same every frame it plays
};

// The silent mixer: moves the time of the sources it tracks and holds the global pause.
// It does not own them; a source must be removed before it is destroyed.
class AudioMixer {
public:
    // Tracks a source (once; adding it again changes nothing). Not null.
    void add_source(AudioSource* source);
    void remove_source(const AudioSource* source);
    std::size_t source_count() const { return sources_.size(); }

    // Advances every tracked source by `seconds` (>= 0); during the global pause only those
    // that ignore it.
    void step(float seconds);

    // Pauses all sources except those ignoring the listener pause; lifting it resumes them where
    // they were. Sources keep their own play and pause state meanwhile (is_playing() of a
    // source stays true under the global pause).
    void set_paused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // 0..1, values outside are clamped.
    void set_listener_volume(float volume);
    float listener_volume() const { return listener_volume_; }

    // Every voice being heard: main clips that play and one-shots of sources that are neither
    // paused themselves nor held by the global pause.
    std::vector<ActiveVoice> active_voices() const;

private:
    bool held(const AudioSource& source) const { return paused_ && !source.ignore_listener_pause; }

    std::vector<AudioSource*> sources_;
    bool paused_ = false;
    float listener_volume_ = 1.0f;
};

}  // namespace kw::engine
