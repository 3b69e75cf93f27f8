#pragma once

#include <nlohmann/json.hpp>

#include "platform/engine/audio/audio_clip.hpp"
#include "platform/engine/audio/audio_source.hpp"
#include "platform/engine/core/field_codec.hpp"

namespace kw::engine {

// A clip by its name in the engine's AudioSystem, or null. A name the registry does not know
// is not a scene error (sound files are optional assets): it logs one line per name and gives
// a clip of that name with unknown length, which plays as a sound that ends at once. Without
// an AudioSystem every name gives such a clip, silently.
template <>
struct FieldCodec<AudioClipRef> {
    static void read(const nlohmann::json& j, AudioClipRef& v, LoadContext& ctx);
    static nlohmann::json write(const AudioClipRef& v, SaveContext& ctx);
};

// "Logarithmic", "Linear" or "Custom".
template <>
struct FieldCodec<AudioRolloff> {
    static void read(const nlohmann::json& j, AudioRolloff& v, LoadContext& ctx);
    static nlohmann::json write(AudioRolloff v, SaveContext& ctx);
};

}  // namespace kw::engine
