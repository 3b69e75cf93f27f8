#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "platform/window/pcm_clip.hpp"
#include "platform/window/voice_plan.hpp"

namespace kw::engine {
class Engine;
struct AudioClip;
}  // namespace kw::engine

namespace kw::window {

// Decoded clips by file. A clip stays decoded as long as the cache lives, since the mixer
// thread may still be reading it.
class ClipCache {
public:
    // The samples of `clip`'s file, decoded on first use; null for a clip made in code, or for
    // a file that cannot be decoded (one log line per file).
    const PcmClip* get(const engine::AudioClip& clip);

private:
    std::map<std::filesystem::path, std::unique_ptr<PcmClip>> clips_;
};

// The player's volumes, each 0..1: every voice scales by `master` and then by the volume of
// its source's channel.
struct MixVolumes {
    float master = 1.0f;
    float effects = 1.0f;    // the world: guns, steps, voices, the city
    float interface = 1.0f;  // sources on the interface channel: clicks, confirmations, stings
};

// Every voice the engine's AudioSystem has heard now, placed against the listener on the view
// camera (with no view camera every source plays flat), with both sides scaled by `volumes`.
// Left out: voices whose clip has no samples, and voices too quiet to hear (a footstep beyond
// its source's reach), which would only take mixer slots; one that comes within hearing later
// joins at its place in the clip. Empty without an AudioSystem.
std::vector<VoiceTarget> engine_voices(const engine::Engine& engine, ClipCache& clips,
                                       const MixVolumes& volumes = {});

}  // namespace kw::window
