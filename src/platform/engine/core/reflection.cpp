/*
 * Holds the lookups behind the registry: component types are found by name or by C++ type, and
 * their fields and methods by a linear search in registration order. `by_name_` owns each TypeInfo
 * and `by_type_` points into it, so both are filled together in `insert`.
 */
#include "platform/engine/core/reflection.hpp"

namespace kw::engine {

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields) {
        if (f.name == n)
            return &f;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
    for (const auto& m : methods) {
        if (m.name == n)
            return &m;
    }
    return nullptr;
}

TypeRegistry& TypeRegistry::global() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo* TypeRegistry::insert(std::string name, std::type_index type,
                               std::function<std::unique_ptr<Component>()> create, bool& added) {
    // A taken name returns the first entry with `added` false, and the new `type` and `create` are
    // dropped.
    auto it = by_name_.find(name);
    if (it != by_name_.end()) {
        added = false;
        return it->second.get();
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    info->create = std::move(create);
    // The TypeInfo lives on the heap, so this pointer stays valid after `info` moves into the map.
    TypeInfo* raw = info.get();
    by_name_.emplace(std::move(name), std::move(info));
    by_type_.emplace(type, raw);
    added = true;
    return raw;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : by_name_)
        out.push_back(name);
    return out;
}

}  // namespace kw::engine
