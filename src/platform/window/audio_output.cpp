#include "platform/window/audio_output.hpp"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"

namespace kw::window {
namespace {

// Without a sound card ALSA writes several lines of its own to standard error; the one log line
// below carries SDL's reason instead. SDL loads the same libasound, so this handler is its too.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace
AudioOutput::AudioOutput(const AudioOutputOptions& options) {
    if (!options.driver.empty())
        SDL_SetHint(SDL_HINT_AUDIODRIVER, options.driver.c_str());
    snd_lib_error_set_handler(&quiet_alsa);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log(std::string("Audio: no sound device (") + SDL_GetError() +
                    "); the game plays silently");
        return;
    }
    sdl_audio_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = options.sample_rate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(options.buffer_frames);
    wanted.callback = &AudioOutput::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // Only the rate may differ: the mixer makes float stereo and resamples every clip anyway.
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        engine::log(std::string("Audio: no sound device (") + SDL_GetError() +
                    "); the game plays silently");
        return;
    }
    sample_rate_ = obtained.freq;
    mixer_ = std::make_unique<VoiceMixer>(sample_rate_);
    tracker_ = std::make_unique<VoiceTracker>(sample_rate_);
    device_ = device;
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    // Closing waits for the callback to return; after it nothing reads the clips.
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    if (sdl_audio_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::fill(void* self, std::uint8_t* stream, int bytes) {
    auto& output = *static_cast<AudioOutput*>(self);
    while (std::optional<MixCommand> command = output.queue_.pop())
        output.mixer_->apply(*command);
    const std::span<float> samples(reinterpret_cast<float*>(stream),
                                   static_cast<std::size_t>(bytes) / sizeof(float));
    output.mixer_->render(samples);
}

void AudioOutput::send(const MixCommand& command) {
    if (!backlog_.empty() || !queue_.push(command))
        backlog_.push_back(command);
}

void AudioOutput::set_volumes(const MixVolumes& volumes) {
    volumes_ = {std::clamp(volumes.master, 0.0f, 1.0f), std::clamp(volumes.effects, 0.0f, 1.0f),
                std::clamp(volumes.interface, 0.0f, 1.0f)};
}

void AudioOutput::update(const engine::Engine& engine) {
    if (device_ == 0)
        return;
    while (!backlog_.empty() && queue_.push(backlog_.front()))
        backlog_.pop_front();

    const std::vector<VoiceTarget> targets = engine_voices(engine, clips_, volumes_);
    // The engine moved its sources by the unscaled frame time; the tracker expects as much.
    for (const MixCommand& command : tracker_->update(targets, engine.time().unscaled_delta_time))
        send(command);
}

}  // namespace kw::window
