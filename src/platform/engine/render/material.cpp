/*
 * Keeps materials in a map of shared pointers, sorted by name, so names() returns them in that
 * order.
 */
#include "platform/engine/render/material.hpp"

namespace kw::engine {

MaterialRef MaterialLibrary::find(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

MaterialRef MaterialLibrary::add(Material material) {
    auto ref = std::make_shared<Material>(std::move(material));
    // The key is read through ref because material has already been moved from.
    materials_[ref->name] = ref;
    return ref;
}

std::vector<std::string> MaterialLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(materials_.size());
    for (const auto& [name, material] : materials_)
        out.push_back(name);
    return out;
}

}  // namespace kw::engine
