#pragma once

#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace kw::engine {

class Component;

// The components of each type that has been looked up, in creation order, kept as components
// come and go: a lookup by type then costs the components of that type, not the scene.
// Which concrete types belong to a looked-up type is decided once per concrete type.
class TypeLists {
public:
    struct Entry {
        Component* component;
        void* as_type;  // the component as the looked-up type
    };
    // The component as the looked-up type, or null.
    using Cast = void* (*)(Component&);
    template <typename T>
    static void* cast_to(Component& c) {
        return dynamic_cast<T*>(&c);
    }

    // The list for `type`, built from `all` (every component, in creation order) the first
    // time it is asked for.
    const std::vector<Entry>& of(const std::type_info& type, Cast cast,
                                 const std::vector<Component*>& all);
    // Call for every component, in creation order.
    void added(Component& component);
    void drop_if(bool (*gone)(const Component&));

private:
    struct List {
        Cast cast;
        // By the component's concrete type: does it belong to this list?
        std::unordered_map<const std::type_info*, bool> belongs;
        std::vector<Entry> entries;
        void offer(Component& component);
    };
    // Keyed by the address of the looked-up type's type_info: two addresses for one type
    // would only mean two equal lists.
    std::unordered_map<const std::type_info*, List> lists_;
};

}  // namespace kw::engine
