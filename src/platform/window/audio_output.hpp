#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/window/engine_voices.hpp"
#include "platform/window/spsc_queue.hpp"
#include "platform/window/voice_mixer.hpp"
#include "platform/window/voice_plan.hpp"

namespace kw::engine {
class Engine;
}  // namespace kw::engine

namespace kw::window {

struct AudioOutputOptions {
    std::string driver;        // an SDL audio driver ("dummy", "disk", ...); empty: SDL's choice
    int sample_rate = 48000;   // asked for; the device may give another
    int buffer_frames = 1024;  // per device callback
};

// The program's sound: an SDL audio device whose callback thread (the program's one other
// thread) runs a VoiceMixer fed through a lock-free queue. The game thread calls update() once
// a frame to hand over what the engine's audio sources play. When no device opens, one log
// line says so and update() does nothing: the engine's audio state goes on unheard.
class AudioOutput {
public:
    explicit AudioOutput(const AudioOutputOptions& options = {});
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool audible() const { return device_ != 0; }
    // Frames per second of the open device; 0 when silent.
    int sample_rate() const { return sample_rate_; }

    // Once per frame, after Engine::frame: the voices of the engine's AudioSystem, placed
    // against the listener on the view camera.
    void update(const engine::Engine& engine);

    // The player's volumes, each 0..1 (clamped), on top of everything the game sets. Settings
    // of the desktop program, not game state: the engine never sees them.
    void set_volumes(const MixVolumes& volumes);
    const MixVolumes& volumes() const { return volumes_; }

private:
    // Mixer thread: fills one device buffer of `bytes` bytes of float stereo.
    static void fill(void* self, std::uint8_t* stream, int bytes);
    void send(const MixCommand& command);

    std::uint32_t device_ = 0;
    int sample_rate_ = 0;
    MixVolumes volumes_;
    bool sdl_audio_ = false;
    std::unique_ptr<VoiceMixer> mixer_;
    std::unique_ptr<VoiceTracker> tracker_;
    SpscQueue<MixCommand, 2048> queue_;
    // Commands that did not fit in the queue, sent first next frame.
    std::deque<MixCommand> backlog_;
    ClipCache clips_;
};

}  // namespace kw::window
