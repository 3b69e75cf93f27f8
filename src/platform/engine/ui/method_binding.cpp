/*
 * Loads, saves and runs the method bindings that UI events carry. Loading has two stages: read
 * checks the JSON and keeps the path and method name, then a deferred step finds the component and
 * sets `target`. From then on invoke needs only that reference and the name, and write turns the
 * binding back into JSON.
 */
#include "platform/engine/ui/method_binding.hpp"

#include <variant>

#include "platform/engine/core/game_object.hpp"

namespace kw::engine {
namespace {

MethodArg read_arg(const nlohmann::json& j) {
    if (j.is_null())
        return {};
    // Must come before is_number, which accepts integers too: 3 is kept as an int, 3.0 as a float.
    if (j.is_number_integer())
        return detail::integer_in_range<int>(j);
    if (j.is_number())
        return detail::number_in_range<float>(j);
    if (j.is_string())
        return j.get<std::string>();
    detail::wrong("an integer, a number or a string", j);
}

}  // namespace

bool MethodBinding::invoke(const MethodArg& fallback) const {
    if (empty())
        return false;
    Component* c = target.get();
    if (c == nullptr || c->type_info() == nullptr)
        return false;
    // The method is looked up by name at each call, on the type of the component bound at load.
    const MethodInfo* m = c->type_info()->method(method);
    if (m == nullptr)
        return false;
    // monostate marks a binding without "arg". A slider at 0.5 thus passes 0.5, unless the binding
    // has its own argument, which then wins.
    m->call(*c, std::holds_alternative<std::monostate>(arg) ? fallback : arg);
    return true;
}

void FieldCodec<MethodBinding>::read(const nlohmann::json& j, MethodBinding& v, LoadContext& ctx) {
    // Clears any earlier argument and target, so null leaves an empty binding and a missing "arg"
    // leaves none behind.
    v = MethodBinding{};
    if (j.is_null())
        return;
    if (!j.is_object())
        detail::wrong("a binding {\"target\", \"method\", \"arg\"} or null", j);
    // A misspelt key such as "args" fails the load instead of being silently dropped.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "target" && it.key() != "method" && it.key() != "arg")
            throw FieldError("unknown key '" + it.key() + "' in a binding");
    }
    const nlohmann::json target = j.value("target", nlohmann::json());
    const nlohmann::json method = j.value("method", nlohmann::json());
    if (!target.is_string())
        throw FieldError("a binding needs a \"target\" object path");
    // An empty name is refused because empty() takes it to mean that nothing is bound.
    if (!method.is_string() || method.get<std::string>().empty())
        throw FieldError("a binding needs a \"method\" name");
    v.target_path = target.get<std::string>();
    v.method = method.get<std::string>();
    if (j.contains("arg"))
        v.arg = read_arg(j.at("arg"));

    // The deferred step writes through this address, so the binding must stay where it is until
    // that step has run.
    MethodBinding* binding = &v;
    ctx.defer(v.target_path, [binding](GameObject* o) {
        for (const auto& c : o->components()) {
            if (c->is_destroying() || c->type_info() == nullptr)
                continue;
            if (c->type_info()->method(binding->method) != nullptr) {
                binding->target = c.get();
                return;
            }
        }
        throw FieldError("no component of the target has a method '" + binding->method + "'");
    });
}

nlohmann::json FieldCodec<MethodBinding>::write(const MethodBinding& v, SaveContext& ctx) {
    if (v.empty())
        return nullptr;
    nlohmann::json out;
    // A live target gives its present path, which may differ from the one loaded; without a target
    // the loaded text is kept.
    out["target"] = v.target ? ctx.path_of(&v.target->game_object()) : v.target_path;
    out["method"] = v.method;
    if (const auto* i = std::get_if<int>(&v.arg))
        out["arg"] = *i;
    else if (const auto* f = std::get_if<float>(&v.arg))
        out["arg"] = *f;
    else if (const auto* s = std::get_if<std::string>(&v.arg))
        out["arg"] = *s;
    return out;
}

void FieldCodec<MethodBindings>::read(const nlohmann::json& j, MethodBindings& v,
                                      LoadContext& ctx) {
    if (j.is_array()) {
        FieldCodec<std::vector<MethodBinding>>::read(j, v.list, ctx);
        return;
    }
    v.list.clear();
    if (j.is_null())
        return;
    // The element is created first and read in place, since the deferred lookup keeps its address.
    v.list.resize(1);
    FieldCodec<MethodBinding>::read(j, v.list.front(), ctx);
}

nlohmann::json FieldCodec<MethodBindings>::write(const MethodBindings& v, SaveContext& ctx) {
    if (v.list.empty())
        return nullptr;
    // A list that was read with a single entry is therefore also written as a plain object.
    if (v.list.size() == 1)
        return FieldCodec<MethodBinding>::write(v.list.front(), ctx);
    return FieldCodec<std::vector<MethodBinding>>::write(v.list, ctx);
}

}  // namespace kw::engine
