#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/animation/clip_animation.hpp"
#include "platform/engine/core/field_codec.hpp"

namespace kw::engine {

// One clip of an Animation as scene files give it: the clip and the settings of its state.
struct AnimationClipEntry {
    Clip clip;
    float speed = 1.0f;  // playback rate; negative plays backwards
    int layer = 0;
};

// One state of an Animator as scene files give it.
struct AnimatorStateEntry {
    std::string name;
    float length = 0.0f;  // seconds, >= 0
    bool loop = false;
    int layer = 0;  // >= 0
};

// A rule of an Animator: while `parameter` == `value`, cross-fade from `from` (or "Any") to
// `to` over `duration` × the length of `to`.
struct AnimatorTransitionEntry {
    std::string from;
    std::string to;
    std::string parameter;
    bool value = true;
    float duration = 0.0f;
    int layer = -1;  // -1: the first layer that has `to`
};

// "Once", "Loop", "ClampForever".
std::string_view wrap_mode_name(WrapMode mode);
std::optional<WrapMode> wrap_mode_from_name(std::string_view name);

// {"name", "length", "wrap", "speed", "layer", "curves": [{"target": "Type.field",
//  "keys": [[time, value], ...]}]}. Curve targets are checked against the type registry.
template <>
struct FieldCodec<AnimationClipEntry> {
    static void read(const nlohmann::json& j, AnimationClipEntry& v, LoadContext& ctx);
    static nlohmann::json write(const AnimationClipEntry& v, SaveContext& ctx);
};

// {"name", "length", "loop", "layer"}.
template <>
struct FieldCodec<AnimatorStateEntry> {
    static void read(const nlohmann::json& j, AnimatorStateEntry& v, LoadContext& ctx);
    static nlohmann::json write(const AnimatorStateEntry& v, SaveContext& ctx);
};

// {"from", "to", "parameter", "value", "duration", "layer"}.
template <>
struct FieldCodec<AnimatorTransitionEntry> {
    static void read(const nlohmann::json& j, AnimatorTransitionEntry& v, LoadContext& ctx);
    static nlohmann::json write(const AnimatorTransitionEntry& v, SaveContext& ctx);
};

}  // namespace kw::engine
