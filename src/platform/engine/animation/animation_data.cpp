/*
 * Converts clip, state and transition entries between scene JSON and their structs. Each read
 * rejects unknown keys, resets the entry to its defaults, reads the required names and then
 * overwrites the defaults with whatever optional keys are present. Errors are rethrown as
 * FieldError with the enclosing clip, curve, state or transition added in front, so a message
 * leads to the faulty spot. Each write emits the full set of keys that its read accepts.
 */
#include "platform/engine/animation/animation_data.hpp"

#include <initializer_list>

#include "platform/engine/animation/curve_target.hpp"

namespace kw::engine {
namespace {

// Serves both directions of the conversion, so a mode listed here is written under the same name
// it is read by.
constexpr std::pair<WrapMode, std::string_view> kWrapNames[] = {
    {WrapMode::Once, "Once"},
    {WrapMode::Loop, "Loop"},
    {WrapMode::ClampForever, "ClampForever"},
};

// Throws for a key the entry does not know, so a typo in a scene file is not silently dropped.
void expect_keys(const nlohmann::json& j, const char* what,
                 std::initializer_list<std::string_view> keys) {
    // Checked first because the loop below relies on object keys; an array or number would have
    // none to compare.
    if (!j.is_object())
        throw FieldError(std::string("expected ") + what + " object, got " + j.type_name());
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (std::string_view k : keys)
            known = known || it.key() == k;
        if (!known)
            throw FieldError(std::string("unknown key '") + it.key() + "' in " + what);
    }
}

// Reads an optional key: when it is absent, `out` keeps the default the caller put there. A
// failure gains its place and key, for example "clip 'Run': speed: " followed by the codec's
// message.
template <typename T>
void read_key(const nlohmann::json& j, const char* key, T& out, LoadContext& ctx,
              const std::string& where) {
    auto it = j.find(key);
    if (it == j.end())
        return;
    try {
        FieldCodec<T>::read(*it, out, ctx);
    } catch (const FieldError& e) {
        throw FieldError(where + ": " + key + ": " + e.what());
    }
}

// Reads a required string. Its errors can only say "a clip" or "a state", since the name that
// would identify the entry is what is being read.
std::string read_name(const nlohmann::json& j, const char* key, const char* what,
                      LoadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end())
        throw FieldError(std::string(what) + " without \"" + key + "\"");
    std::string name;
    try {
        FieldCodec<std::string>::read(*it, name, ctx);
    } catch (const FieldError& e) {
        throw FieldError(std::string(what) + ": " + key + ": " + e.what());
    }
    return name;
}

Curve read_curve(const nlohmann::json& j, const std::string& where, LoadContext& ctx) {
    expect_keys(j, "a curve", {"target", "keys"});
    Curve curve;
    curve.target = read_name(j, "target", "a curve", ctx);
    const std::string here = where + ": curve '" + curve.target + "'";
    try {
        // Called only for its exception; the result is dropped and Animation resolves the target
        // again when it first writes. A bad target thus fails at load, not during playback.
        resolve_curve_target(curve.target);
    } catch (const FieldError& e) {
        throw FieldError(where + ": " + e.what());
    }
    auto keys = j.find("keys");
    // A curve without keys is accepted and evaluates to 0. Key order is not checked here, as
    // ClipAnimation sorts keys when the clip is added.
    if (keys == j.end())
        return curve;
    if (!keys->is_array())
        throw FieldError(here + ": keys: expected an array of [time, value]");
    for (const auto& key : *keys) {
        // The order of these tests matters: elements 0 and 1 are touched only once the key is
        // known to be an array of two. [0.5, 2] passes; [0.5] and [0.5, "x"] are rejected.
        if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number())
            throw FieldError(here + ": keys: expected [time, value], got " + key.dump());
        try {
            curve.keys.push_back(Keyframe{detail::number_in_range<float>(key[0]),
                                          detail::number_in_range<float>(key[1])});
        } catch (const FieldError& e) {
            throw FieldError(here + ": keys: " + e.what());
        }
    }
    return curve;
}

}  // namespace

std::string_view wrap_mode_name(WrapMode mode) {
    for (const auto& [m, name] : kWrapNames) {
        if (m == mode)
            return name;
    }
    // Reached only by a value outside the table; the fallback is a name that reading accepts.
    return "Once";
}

// The match is exact and case-sensitive, so "loop" gives nullopt.
std::optional<WrapMode> wrap_mode_from_name(std::string_view name) {
    for (const auto& [m, n] : kWrapNames) {
        if (n == name)
            return m;
    }
    return std::nullopt;
}

void FieldCodec<AnimationClipEntry>::read(const nlohmann::json& j, AnimationClipEntry& v,
                                          LoadContext& ctx) {
    expect_keys(j, "a clip", {"name", "length", "wrap", "speed", "layer", "curves"});
    // Clears what the caller's object held; otherwise absent keys would keep old values and curves
    // would be appended to old ones. If a later check throws, `v` is left partly filled.
    v = AnimationClipEntry{};
    v.clip.name = read_name(j, "name", "a clip", ctx);
    const std::string where = "clip '" + v.clip.name + "'";
    read_key(j, "length", v.clip.length, ctx, where);
    if (v.clip.length < 0.0f)
        throw FieldError(where + ": length below 0");
    read_key(j, "speed", v.speed, ctx, where);
    read_key(j, "layer", v.layer, ctx, where);
    // Read as text and mapped afterwards; the initial value makes a missing key pass through the
    // same mapping.
    std::string wrap = "Once";
    read_key(j, "wrap", wrap, ctx, where);
    const auto mode = wrap_mode_from_name(wrap);
    if (!mode)
        throw FieldError(where + ": wrap: '" + wrap + "' is not Once, Loop or ClampForever");
    v.clip.wrap = *mode;
    if (auto curves = j.find("curves"); curves != j.end()) {
        if (!curves->is_array())
            throw FieldError(where + ": curves: expected an array");
        for (const auto& c : *curves)
            v.clip.curves.push_back(read_curve(c, where, ctx));
    }
}

// Both lists start as explicit arrays, so an empty one is written as [] and not as null, which
// read would refuse.
nlohmann::json FieldCodec<AnimationClipEntry>::write(const AnimationClipEntry& v, SaveContext&) {
    nlohmann::json curves = nlohmann::json::array();
    for (const Curve& c : v.clip.curves) {
        nlohmann::json keys = nlohmann::json::array();
        // Two floats in braces become a [time, value] array, whereas the string-keyed pairs below
        // become an object.
        for (const Keyframe& k : c.keys)
            keys.push_back({k.time, k.value});
        curves.push_back({{"target", c.target}, {"keys", std::move(keys)}});
    }
    return {{"name", v.clip.name}, {"length", v.clip.length}, {"wrap", wrap_mode_name(v.clip.wrap)},
            {"speed", v.speed},    {"layer", v.layer},        {"curves", std::move(curves)}};
}

void FieldCodec<AnimatorStateEntry>::read(const nlohmann::json& j, AnimatorStateEntry& v,
                                          LoadContext& ctx) {
    expect_keys(j, "a state", {"name", "length", "loop", "layer"});
    v = AnimatorStateEntry{};
    v.name = read_name(j, "name", "a state", ctx);
    const std::string where = "state '" + v.name + "'";
    read_key(j, "length", v.length, ctx, where);
    read_key(j, "loop", v.loop, ctx, where);
    read_key(j, "layer", v.layer, ctx, where);
    if (v.length < 0.0f)
        throw FieldError(where + ": length below 0");
    // States need a layer of 0 or more; clips have no such check because their layers may be any
    // integer.
    if (v.layer < 0)
        throw FieldError(where + ": layer below 0");
}

nlohmann::json FieldCodec<AnimatorStateEntry>::write(const AnimatorStateEntry& v, SaveContext&) {
    return {{"name", v.name}, {"length", v.length}, {"loop", v.loop}, {"layer", v.layer}};
}

// Only the form is checked here. Whether `from` and `to` name real states is found out when
// Animator builds its machine, which has the whole state list.
void FieldCodec<AnimatorTransitionEntry>::read(const nlohmann::json& j, AnimatorTransitionEntry& v,
                                               LoadContext& ctx) {
    expect_keys(j, "a transition", {"from", "to", "parameter", "value", "duration", "layer"});
    v = AnimatorTransitionEntry{};
    v.from = read_name(j, "from", "a transition", ctx);
    v.to = read_name(j, "to", "a transition", ctx);
    v.parameter = read_name(j, "parameter", "a transition", ctx);
    // Built once both names are known, so the optional keys' errors name the rule, as in
    // "transition 'Idle' -> 'Run'".
    const std::string where = "transition '" + v.from + "' -> '" + v.to + "'";
    read_key(j, "value", v.value, ctx, where);
    read_key(j, "duration", v.duration, ctx, where);
    read_key(j, "layer", v.layer, ctx, where);
}

nlohmann::json FieldCodec<AnimatorTransitionEntry>::write(const AnimatorTransitionEntry& v,
                                                          SaveContext&) {
    return {{"from", v.from},           {"to", v.to},
            {"parameter", v.parameter}, {"value", v.value},
            {"duration", v.duration},   {"layer", v.layer}};
}

}  // namespace kw::engine
