#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/core/field_codec.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::engine {

// A registered method of a component on another object, with an optional argument, as UI
// handlers are bound in scene data:
//   {"target": "Canvas/Manager", "method": "Menubtnz", "arg": "Mission"}
// "arg" may be an integer, a number or a string, or left out. The target is the first
// component of the target object whose type registers a method of that name.
struct MethodBinding {
    std::string target_path;  // as written in the scene file
    std::string method;
    MethodArg arg;
    Ref<Component> target;

    // Nothing is bound.
    bool empty() const { return method.empty(); }
    // Runs the method with `arg`, or with `fallback` when the binding has none (a slider passes
    // its value). The argument is converted as MethodInfo::call does. False when nothing is
    // bound or the target no longer exists.
    bool invoke(const MethodArg& fallback = {}) const;
};

// Several handlers of one event, run in order: a button's click sound beside what it does.
struct MethodBindings {
    std::vector<MethodBinding> list;

    bool empty() const { return list.empty(); }
};

// null or a binding object. A target path with no object, or an object with no component
// registering the method, fails the load naming the field.
template <>
struct FieldCodec<MethodBinding> {
    static void read(const nlohmann::json& j, MethodBinding& v, LoadContext& ctx);
    static nlohmann::json write(const MethodBinding& v, SaveContext& ctx);
};

// null, one binding object or a list of them; written back as it was read (one as an object).
template <>
struct FieldCodec<MethodBindings> {
    static void read(const nlohmann::json& j, MethodBindings& v, LoadContext& ctx);
    static nlohmann::json write(const MethodBindings& v, SaveContext& ctx);
};

}  // namespace kw::engine
