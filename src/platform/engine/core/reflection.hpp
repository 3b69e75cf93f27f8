/*
 * Describes component types at run time so that JSON and bindings can reach them by name.
 * `TypeRegistry::add` creates the entry for a type and returns a TypeBuilder, whose chained
 * `field` and `method` calls append to that entry. Each call wraps a member pointer in a
 * type-erased function that takes a plain Component and casts it to the registered type. Users of
 * a TypeInfo can then create, read, write or call without knowing the C++ type.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/field_codec.hpp"

namespace kw::engine {

// Argument of a bound method (button bindings, scheduled calls by name).
using MethodArg = std::variant<std::monostate, int, float, std::string>;

struct FieldInfo {
    std::string name;
    // `read` and `write` cast the component to the registered type without a check, so pass only
    // an object of that type or one derived from it.
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<nlohmann::json(const Component&, SaveContext&)> write;
};

struct MethodInfo {
    enum class Arg { None, Int, Float, String };
    std::string name;
    Arg arg = Arg::None;
    // Converts `arg` to the parameter type; a missing or unconvertible argument passes the
    // type's default value, as button bindings do.
    std::function<void(Component&, const MethodArg&)> call;
};

// What scene files and bindings know about one component type.
struct TypeInfo {
    std::string name;
    // typeid(void) stands for no type until `insert` sets the real one; std::type_index has no
    // default constructor.
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
};

template <typename C>
class TypeBuilder;

// Process-wide table of component types. Each layer registers its types once through an
// explicit function (no static initialisers); registering a name again is a no-op.
class TypeRegistry {
public:
    static TypeRegistry& global();

    template <typename C>
    TypeBuilder<C> add(std::string name);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<std::string> names() const;

private:
    TypeInfo* insert(std::string name, std::type_index type,
                     std::function<std::unique_ptr<Component>()> create, bool& added);
    // std::less<> lets `find` search with a string_view without building a string.
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> by_name_;
    std::map<std::type_index, TypeInfo*> by_type_;
};

template <typename C>
class TypeBuilder {
public:
    // A null `info` turns the later `field` and `method` calls into no-ops, which is how a
    // repeated registration is ignored.
    explicit TypeBuilder(TypeInfo* info) : info_(info) {}

    // `Owner` may be a base of C, because the type of `&Derived::x` names the class that declares
    // x; deducing it separately lets inherited members be registered.
    template <typename F, typename Owner>
    requires std::is_base_of_v<Owner, C> TypeBuilder& field(std::string name, F Owner::*member) {
        if (info_ == nullptr)
            return *this;
        info_->fields.push_back(
            FieldInfo{std::move(name),
                      [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                          FieldCodec<F>::read(j, static_cast<C&>(c).*member, ctx);
                      },
                      [member](const Component& c, SaveContext& ctx) {
                          return FieldCodec<F>::write(static_cast<const C&>(c).*member, ctx);
                      }});
        return *this;
    }

    // The overload is picked by the parameter type of the member function, which also fixes the
    // Arg tag stored for it.
    template <typename Owner>
    requires std::is_base_of_v<Owner, C> TypeBuilder& method(std::string name, void (Owner::*m)()) {
        return add_method(std::move(name), MethodInfo::Arg::None,
                          [m](C& c, const MethodArg&) { (c.*m)(); });
    }
    template <typename Owner>
    requires std::is_base_of_v<Owner, C> TypeBuilder& method(std::string name,
                                                             void (Owner::*m)(int)) {
        return add_method(std::move(name), MethodInfo::Arg::Int,
                          [m](C& c, const MethodArg& a) { (c.*m)(as_int(a)); });
    }
    template <typename Owner>
    requires std::is_base_of_v<Owner, C> TypeBuilder& method(std::string name,
                                                             void (Owner::*m)(float)) {
        return add_method(std::move(name), MethodInfo::Arg::Float,
                          [m](C& c, const MethodArg& a) { (c.*m)(as_float(a)); });
    }
    // Removing const and reference lets one overload take both `std::string` and `const
    // std::string&` parameters.
    template <typename Owner, typename S>
    requires std::is_base_of_v<Owner, C> && std::is_same_v<std::remove_cvref_t<S>, std::string>
        TypeBuilder& method(std::string name, void (Owner::*m)(S)) {
        return add_method(std::move(name), MethodInfo::Arg::String,
                          [m](C& c, const MethodArg& a) { (c.*m)(as_string(a)); });
    }

private:
    // A float is cut toward zero, so 2.9f gives 2 and -2.9f gives -2; an empty argument or a
    // string gives 0.
    static int as_int(const MethodArg& a) {
        if (auto* i = std::get_if<int>(&a))
            return *i;
        if (auto* f = std::get_if<float>(&a))
            return static_cast<int>(*f);
        return 0;
    }
    static float as_float(const MethodArg& a) {
        if (auto* f = std::get_if<float>(&a))
            return *f;
        if (auto* i = std::get_if<int>(&a))
            return static_cast<float>(*i);
        return 0.0f;
    }
    // Numbers are not formatted as text: an int 5 arrives as an empty string.
    static std::string as_string(const MethodArg& a) {
        if (auto* s = std::get_if<std::string>(&a))
            return *s;
        return {};
    }
    // Does the cast to the registered type in one place, so the lambdas above receive a C&
    // directly.
    template <typename F>
    TypeBuilder& add_method(std::string name, MethodInfo::Arg arg, F call) {
        if (info_ == nullptr)
            return *this;
        info_->methods.push_back(
            MethodInfo{std::move(name), arg,
                       [call](Component& c, const MethodArg& a) { call(static_cast<C&>(c), a); }});
        return *this;
    }
    TypeInfo* info_;
};

// Defined after TypeBuilder because it returns one by value, which needs the complete type.
template <typename C>
TypeBuilder<C> TypeRegistry::add(std::string name) {
    bool added = false;
    TypeInfo* info = insert(
        std::move(name), typeid(C),
        [] { return std::unique_ptr<Component>(std::make_unique<C>()); }, added);
    // A second registration leaves the first table as it was.
    return TypeBuilder<C>(added ? info : nullptr);
}

}  // namespace kw::engine
