/*
 * Builds the list for a type on its first lookup and from then on keeps it current as components
 * are offered or dropped, so a repeated lookup only reads a stored vector.
 */
#include "platform/engine/core/type_lists.hpp"

#include "platform/engine/core/component.hpp"

namespace kw::engine {

void TypeLists::List::offer(Component& component) {
    const std::type_info* concrete = &typeid(component);
    auto it = belongs.find(concrete);
    // The cast decides membership once, for the first component seen of a concrete type; later
    // ones of that type reuse the cached answer.
    if (it == belongs.end())
        it = belongs.emplace(concrete, cast(component) != nullptr).first;
    if (it->second)
        entries.push_back({&component, cast(component)});
}

const std::vector<TypeLists::Entry>& TypeLists::of(const std::type_info& type, Cast cast,
                                                   const std::vector<Component*>& all) {
    auto [it, created] = lists_.try_emplace(&type, List{cast, {}, {}});
    if (created) {
        for (Component* c : all)
            it->second.offer(*c);
    }
    return it->second.entries;
}

void TypeLists::added(Component& component) {
    for (auto& [type, list] : lists_)
        list.offer(component);
}

void TypeLists::drop_if(bool (*gone)(const Component&)) {
    for (auto& [type, list] : lists_)
        std::erase_if(list.entries, [gone](const Entry& e) { return gone(*e.component); });
}

}  // namespace kw::engine
