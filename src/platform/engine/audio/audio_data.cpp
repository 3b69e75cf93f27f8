/*
 * Converts clip references and roll-off modes between JSON and engine values. A clip is written as
 * its name alone, so reading has to look it up again through the AudioSystem. Roll-off modes use
 * one name table for both directions.
 */
#include "platform/engine/audio/audio_data.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/audio/audio_system.hpp"
#include "platform/engine/core/engine.hpp"

namespace kw::engine {
namespace {

constexpr std::pair<AudioRolloff, std::string_view> kRolloffNames[] = {
    {AudioRolloff::Logarithmic, "Logarithmic"},
    {AudioRolloff::Linear, "Linear"},
    {AudioRolloff::Custom, "Custom"},
};

}  // namespace

void FieldCodec<AudioClipRef>::read(const nlohmann::json& j, AudioClipRef& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string())
        detail::wrong("a sound clip name or null", j);
    const std::string name = j.get<std::string>();
    AudioSystem* system = ctx.engine != nullptr ? ctx.engine->system<AudioSystem>() : nullptr;
    v = system != nullptr ? system->clip(name, ctx.object_path) : nullptr;
    if (v == nullptr)
        v = std::make_shared<const AudioClip>(AudioClip{name, 0.0f, {}});
}

nlohmann::json FieldCodec<AudioClipRef>::write(const AudioClipRef& v, SaveContext&) {
    if (v == nullptr)
        return nullptr;
    return v->name;
}

void FieldCodec<AudioRolloff>::read(const nlohmann::json& j, AudioRolloff& v, LoadContext&) {
    if (!j.is_string())
        detail::wrong("\"Logarithmic\", \"Linear\" or \"Custom\"", j);
    const std::string name = j.get<std::string>();
    // The comparison is exact, so "linear" matches nothing and ends in the exception below, with
    // `v` unchanged.
    for (const auto& [mode, text] : kRolloffNames) {
        if (text == name) {
            v = mode;
            return;
        }
    }
    throw FieldError("'" + name + "' is not Logarithmic, Linear or Custom");
}

nlohmann::json FieldCodec<AudioRolloff>::write(AudioRolloff v, SaveContext&) {
    for (const auto& [mode, text] : kRolloffNames) {
        if (mode == v)
            return std::string(text);
    }
    // Reached only for a value outside the name table.
    return "Logarithmic";
}

}  // namespace kw::engine
