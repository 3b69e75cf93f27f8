#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/audio/audio_clip.hpp"
#include "platform/engine/audio/audio_mixer.hpp"
#include "platform/engine/core/system.hpp"

namespace kw::engine {

class Engine;

// Owns the sound clips and the mixer. Every frame, in frame step 6, the mixer moves the
// sources on by the unscaled frame time: sound plays on while the game is stopped by time
// scale 0, and only the global pause (or a source's own pause) holds it.
class AudioSystem : public System {
public:
    // Registers the clips of <asset_dir>/sounds when that folder exists. `engine` must outlive
    // the system (the engine owns it).
    explicit AudioSystem(const Engine& engine);

    AudioClipRegistry& clips() { return clips_; }
    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }

    // The registered clip, or nullptr; an unknown name logs one line the first time, naming
    // `user` (the object path asking for it).
    AudioClipRef clip(std::string_view name, std::string_view user);

    // Pause of all audio except sources that ignore it; sources keep their own state.
    void set_paused(bool paused) { mixer_.set_paused(paused); }
    bool paused() const { return mixer_.paused(); }
    // 0..1, clamped.
    void set_listener_volume(float volume) { mixer_.set_listener_volume(volume); }
    float listener_volume() const { return mixer_.listener_volume(); }

    void frame_step(float dt) override;

    // The one-shots of an interface source that goes (its object disabled or destroyed, as a
    // scene load does) play on to their end, flat at the source's volume: a click on a button
    // that leaves the scene is heard. Dropped under the global pause.
    void keep_interface_sounds(const AudioSource& source);
    std::size_t kept_sources() const { return kept_.size(); }

private:
    const Engine* engine_;
    AudioClipRegistry clips_;
    AudioMixer mixer_;
    std::vector<std::unique_ptr<AudioSource>> kept_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace kw::engine
