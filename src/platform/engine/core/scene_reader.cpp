/*
 * Turns JSON entries into a tree of game objects and writes a live object back into the same form.
 * read_object goes down through read_tree, which makes one object, applies its values, then reads
 * its components and children; an entry that names a prefab first passes through
 * read_prefab_instance, which merges prefab and entry and hands the result back to read_tree.
 * References met on the way gather as fixups in ctx_, so resolve has to run after the last
 * read_object. Open prefabs, object depth, left-out types and the local root are members shared by
 * the recursion, raised on the way in and put back on the way out. A SceneError skips that putting
 * back, so a reader that has thrown cannot read on.
 */
#include "platform/engine/core/scene_reader.hpp"

#include <algorithm>
#include <optional>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/math.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/core/scene_error.hpp"

namespace kw::engine {
namespace {

// The keys a plain object entry may hold. "prefab", "set" and "without" are absent because
// read_prefab_instance consumes them, so "set" on an entry without a prefab fails as an unknown
// key. A key added here also needs a branch in read_tree, or it is accepted and has no effect.
const char* const kObjectKeys[] = {"name",     "tag",   "layer",   "active",     "position",
                                   "rotation", "scale", "survive", "components", "children"};

bool known_object_key(const std::string& key) {
    for (const char* k : kObjectKeys) {
        if (key == k)
            return true;
    }
    return false;
}

}  // namespace

SceneReader::SceneReader(Engine& engine, std::string file)
    : engine_(&engine), file_(std::move(file)) {
    ctx_.engine = &engine;
}

// Errors found inside a prefab also carry this reader's file, together with the object's path as
// placed in the scene.
void SceneReader::fail(const std::string& object_path, const std::string& field,
                       const std::string& message) const {
    throw SceneError(file_, object_path, field, message);
}

// The root joins roots_ only once its whole tree has been read, even when it has a parent. After a
// failure it is therefore missing there, while created_ already lists each object made so far.
GameObject& SceneReader::read_object(const nlohmann::json& entry, GameObject* parent) {
    const std::string parent_path = parent != nullptr ? parent->path() : std::string();
    GameObject& root = read_tree(entry, parent, parent_path);
    roots_.push_back(&root);
    return root;
}

GameObject& SceneReader::read_tree(const nlohmann::json& entry, GameObject* parent,
                                   const std::string& parent_path, const InstanceLists* lists) {
    // Stands in for the path while the name is unknown: under "Yard" it gives "Yard/(object)".
    const auto where = [&] {
        return parent_path.empty() ? std::string("(object)") : parent_path + "/(object)";
    };
    if (!entry.is_object())
        fail(where(), "", "expected an object entry");
    // Must come before the name check, since an instance may take its name from the prefab.
    if (entry.contains("prefab"))
        return read_prefab_instance(entry, parent, parent_path);
    auto name_it = entry.find("name");
    if (name_it == entry.end() || !name_it->is_string())
        fail(where(), "name", "expected a string");
    const std::string& name = name_it->get_ref<const std::string&>();
    const std::string path = parent_path.empty() ? name : parent_path + "/" + name;
    // The depth is 0 for a root, so the deepest object allowed is read at depth 63, which makes 64
    // levels. The test precedes new_object, so the object that goes too deep is never made.
    if (object_depth_ >= kMaxObjectDepth) {
        fail(parent_path, "children",
             "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    }

    GameObject& o = engine_->new_object(name);
    // Recorded before anything below can throw, so that the caller can discard a half-read object.
    created_.push_back(&o);
    if (parent != nullptr)
        o.transform().set_parent(&parent->transform(), false);
    // Paths starting with "./" count from here. starting_prefab_ is used up by the first object
    // made, so the children of an instance keep the instance's root as theirs.
    if (parent == nullptr || starting_prefab_) {
        ctx_.local_root = &o;
        starting_prefab_ = false;
    }

    ctx_.object_path = path;
    // The JSON library keeps object keys sorted, so values are applied in alphabetical order,
    // whatever the order in the file: "active" first, "tag" last.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        if (!known_object_key(key))
            fail(path, key, "unknown key");
        if (key == "name" || key == "components" || key == "children")
            continue;
        ctx_.field = key;
        try {
            const nlohmann::json& v = it.value();
            if (key == "tag") {
                std::string tag;
                FieldCodec<std::string>::read(v, tag, ctx_);
                o.set_tag(tag);
            } else if (key == "layer") {
                int layer = 0;
                FieldCodec<int>::read(v, layer, ctx_);
                if (layer < 0 || layer > 31)
                    throw FieldError("layer outside 0..31");
                o.set_layer(layer);
            } else if (key == "active") {
                bool active = true;
                FieldCodec<bool>::read(v, active, ctx_);
                o.set_active(active);
            } else if (key == "survive") {
                bool survive = false;
                FieldCodec<bool>::read(v, survive, ctx_);
                o.set_survives_scene_load(survive);
            } else if (key == "position") {
                glm::vec3 p;
                FieldCodec<glm::vec3>::read(v, p, ctx_);
                o.transform().set_local_position(p);
            } else if (key == "rotation") {
                glm::vec3 e;
                FieldCodec<glm::vec3>::read(v, e, ctx_);
                o.transform().set_local_euler_angles(e);
            } else if (key == "scale") {
                glm::vec3 s;
                FieldCodec<glm::vec3>::read(v, s, ctx_);
                o.transform().set_local_scale(s);
            }
        } catch (const FieldError& e) {
            fail(path, key, e.what());
        }
    }

    // Counts through the prefab's components and then the instance's own: with two in the prefab,
    // the second one added by the instance is reported as components[3].
    std::size_t index = 0;
    if (lists != nullptr) {
        if (lists->bad_components)
            fail(path, "components", "expected an array");
        for (const nlohmann::json* component : lists->components)
            read_component(o, path, *component, index++);
    } else if (auto comps = entry.find("components"); comps != entry.end()) {
        if (!comps->is_array())
            fail(path, "components", "expected an array");
        for (const auto& component : *comps)
            read_component(o, path, component, index++);
    }
    // Components are read before the depth rises, and the children see one level more.
    ++object_depth_;
    if (lists != nullptr) {
        if (lists->bad_children)
            fail(path, "children", "expected an array");
        for (std::size_t i = 0; i < lists->children.size(); ++i) {
            // The instance's own children are not inside its prefab.
            std::optional<std::string> prefab;
            // Takes the prefab's name off the stack while an own child is read. In {"prefab":
            // "crate", "children": [{"prefab": "crate"}]} the inner crate hangs under the outer
            // one without being part of its definition, so the self-containment check must not see
            // the outer name.
            if (i >= lists->prefab_children) {
                prefab = std::move(open_prefabs_.back());
                open_prefabs_.pop_back();
            }
            read_tree(*lists->children[i], &o, path);
            if (prefab)
                open_prefabs_.push_back(std::move(*prefab));
        }
    } else if (auto kids = entry.find("children"); kids != entry.end()) {
        if (!kids->is_array())
            fail(path, "children", "expected an array");
        for (const auto& child : *kids)
            read_tree(child, &o, path);
    }
    --object_depth_;
    return o;
}

// Patches copies, because the definitions belong to the prefab library and are shared by later
// instances. The list entry is then pointed at the copy.
void SceneReader::set_fields(InstanceLists& lists, const nlohmann::json& set,
                             const std::string& where) {
    if (!set.is_object())
        fail(where, "set", "expected an object of field values by component type");
    for (auto it = set.begin(); it != set.end(); ++it) {
        // The prefab's components stand first in the list, so they match before those the instance
        // added.
        const auto component =
            std::find_if(lists.components.begin(), lists.components.end(), [&](const auto* c) {
                return c->is_object() && c->value("type", std::string()) == it.key();
            });
        if (component == lists.components.end())
            fail(where, "set", "the prefab has no component '" + it.key() + "'");
        // "type" is refused because the merge would turn the component into another type.
        if (!it->is_object() || it->contains("type"))
            fail(where, "set", it.key() + ": expected an object of field values");
        // A deque keeps its elements in place when it grows at the end, so pointers to earlier
        // patches in lists.components stay valid. A vector could move them.
        nlohmann::json& patched = lists.patched.emplace_back(**component);
        // The merge is one level deep: a field whose value is an object is replaced whole, and
        // fields that are not named keep the prefab's values.
        patched.update(*it);
        *component = &patched;
    }
}

void SceneReader::leave_out(const nlohmann::json& types, const std::string& where) {
    if (!types.is_array())
        fail(where, "without", "expected an array of component types");
    for (const auto& type : types) {
        if (!type.is_string())
            fail(where, "without", "expected an array of component types");
        const std::string& name = type.get_ref<const std::string&>();
        // A misspelt type would otherwise match nothing and leave its component in place
        // unnoticed.
        if (TypeRegistry::global().find(name) == nullptr)
            fail(where, "without", "unknown component type '" + name + "'");
        without_.push_back(name);
    }
}

// Needs an entry that has a "prefab" key, which read_tree has checked. Plain values are merged
// into a new entry, while components and children are gathered as pointers into the definition and
// the entry, so both must outlive the read_tree call below; the local prefab holds the definition
// for that time.
GameObject& SceneReader::read_prefab_instance(const nlohmann::json& entry, GameObject* parent,
                                              const std::string& parent_path) {
    const std::string where = parent_path.empty() ? "(prefab)" : parent_path + "/(prefab)";
    const auto& name = entry["prefab"];
    if (!name.is_string())
        fail(where, "prefab", "expected a prefab name");
    // A prefab that contains itself would never end (and one that holds itself twice would
    // double with every level before any depth limit stopped it).
    const std::string& prefab_name = name.get_ref<const std::string&>();
    // The stack holds the chain of open prefabs, not each one used so far: with A and B open, A
    // fails, but two A instances side by side are fine.
    if (std::find(open_prefabs_.begin(), open_prefabs_.end(), prefab_name) != open_prefabs_.end())
        fail(where, "prefab", "the prefab '" + prefab_name + "' contains itself");
    // Prefabs made of prefabs add no object level: held to the objects' depth all the same.
    if (open_prefabs_.size() >= static_cast<std::size_t>(kMaxObjectDepth)) {
        fail(where, "prefab",
             "prefabs nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    }
    Prefab prefab;
    try {
        prefab = engine_->prefabs().get(prefab_name);
    } catch (const SceneError& e) {
        // Wraps the library's error so that the line names the scene file and the place of the
        // instance.
        fail(where, "prefab", e.what());
    }
    const nlohmann::json& base = *prefab.definition;
    if (!base.is_object())
        fail(where, "prefab", "the prefab is not an object entry");

    // The entry overrides the prefab's own values and adds components and children.
    nlohmann::json merged = nlohmann::json::object();
    InstanceLists lists;
    for (auto it = base.begin(); it != base.end(); ++it) {
        const bool components = it.key() == "components";
        if (!components && it.key() != "children") {
            merged.emplace(it.key(), *it);
            continue;
        }
        // A value that is no array is only flagged here, since the instance may still supply a
        // list in place of a null. What stays flagged is reported when the object is read.
        auto& list = components ? lists.components : lists.children;
        if (it->is_array()) {
            for (const auto& item : *it)
                list.push_back(&item);
        } else {
            (components ? lists.bad_components : lists.bad_children) = true;
        }
    }
    // Has to be taken before the entry's own children are appended, as it marks where the prefab's
    // end.
    lists.prefab_children = lists.children.size();
    const std::size_t outer_without = without_.size();
    // Also runs in sorted key order, so "components" is handled before "set" and "without" comes
    // last.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        if (key == "prefab")
            continue;
        if (key == "without") {
            leave_out(*it, where);
            continue;
        }
        if (key == "set") {
            set_fields(lists, *it, where);
            continue;
        }
        if (key == "components" || key == "children") {
            if (!it->is_array())
                fail(where, key, "expected an array");
            const bool components = key == "components";
            // Items added to a prefab's empty value make its list.
            if (const auto own = base.find(key); own != base.end() && own->is_null())
                (components ? lists.bad_components : lists.bad_children) = false;
            auto& list = components ? lists.components : lists.children;
            for (const auto& item : *it)
                list.push_back(&item);
        } else {
            // The entry wins: layer 3 in the prefab and 5 here gives 5. Unknown keys pass through
            // and are refused by read_tree.
            merged[key] = *it;
        }
    }
    GameObject* const outer_root = ctx_.local_root;
    open_prefabs_.push_back(prefab_name);
    starting_prefab_ = true;
    GameObject* root = nullptr;
    // The key can only come from the prefab's definition, as the entry's own was skipped above. If
    // A is {"prefab": "B", "layer": 2} and the entry sets layer 5, merged asks for B with layer 5,
    // which then overrides B's layer. A's own "set" and "without" are still in merged and take
    // effect on B.
    if (merged.contains("prefab")) {
        // A prefab made of another: the inner instance reads one whole entry.
        const auto whole = [&](const char* key, const std::vector<const nlohmann::json*>& list,
                               bool bad) {
            nlohmann::json& value = merged[key];
            // Passes the wrong value on unchanged, so that the inner instance reports it.
            if (bad) {
                value = base[key];
                return;
            }
            value = nlohmann::json::array();
            for (const nlohmann::json* item : list)
                value.push_back(*item);
        };
        whole("components", lists.components, lists.bad_components);
        whole("children", lists.children, lists.bad_children);
        root = &read_tree(merged, parent, parent_path);
    } else {
        root = &read_tree(merged, parent, parent_path, &lists);
    }
    open_prefabs_.pop_back();
    // Drops just the types this instance added; those of enclosing instances stay in force.
    without_.resize(outer_without);
    // Later siblings in the surrounding tree need their own root back for "./" paths. Without a
    // parent there is nothing to restore, as the next root sets its own.
    if (parent != nullptr)
        ctx_.local_root = outer_root;
    return *root;
}

void SceneReader::read_component(GameObject& o, const std::string& path,
                                 const nlohmann::json& entry, std::size_t index) {
    const auto slot = [index] { return "components[" + std::to_string(index) + "]"; };
    if (!entry.is_object())
        fail(path, slot(), "expected a component entry");
    auto type_it = entry.find("type");
    if (type_it == entry.end() || !type_it->is_string())
        fail(path, slot() + ".type", "missing");
    const std::string& type = type_it->get_ref<const std::string&>();
    const TypeInfo* info = TypeRegistry::global().find(type);
    if (info == nullptr)
        fail(path, type, "unknown component type");
    // Applies to components the instance adds as well as the prefab's. The caller has already
    // counted this slot, so the indexes in later messages still match the list.
    if (std::find(without_.begin(), without_.end(), type) != without_.end())
        return;

    // Held by the unique_ptr until attach, so a field that fails frees the component and the
    // object never holds a half-read one.
    std::unique_ptr<Component> c = info->create();
    ctx_.object_path = path;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type")
            continue;
        ctx_.field.assign(type).append(".").append(key);
        try {
            if (key == "enabled") {
                bool enabled = true;
                FieldCodec<bool>::read(it.value(), enabled, ctx_);
                c->enabled_ = enabled;
                continue;
            }
            // "type" and "enabled" are taken before this lookup, so a registered field with either
            // name could not be set from an entry.
            const FieldInfo* field = info->field(key);
            if (field == nullptr)
                fail(path, ctx_.field, "unknown field");
            field->read(*c, it.value(), ctx_);
        } catch (const FieldError& e) {
            fail(path, ctx_.field, e.what());
        } catch (const SceneError&) {
            throw;
        }
    }
    o.attach(std::move(c));
}

// Returns null when nothing matches, which resolve turns into an error.
GameObject* SceneReader::lookup(const Fixup& f) const {
    const std::string& p = f.path;
    if (p == ".")
        return f.local_root;
    if (p.rfind("./", 0) == 0) {
        if (f.local_root == nullptr)
            return nullptr;
        Transform* t = f.local_root->transform().find(std::string_view(p).substr(2));
        return t != nullptr ? &t->game_object() : nullptr;
    }
    // "Yard/Gate/Lamp" splits into the root name "Yard" and the rest "Gate/Lamp"; with no slash
    // the whole path is the root name.
    const auto slash = p.find('/');
    const std::string head = p.substr(0, slash);
    // Objects read here come before the extra roots, and both before the engine's live objects, so
    // a new scene refers to itself even where a live root has the same name.
    for (const auto* roots : {&roots_, extra_roots_}) {
        if (roots == nullptr)
            continue;
        for (GameObject* root : *roots) {
            if (root->name() != head)
                continue;
            if (slash == std::string::npos)
                return root;
            // When the rest of the path is not found, the search goes on, as another root may
            // share the name.
            if (Transform* t = root->transform().find(std::string_view(p).substr(slash + 1)))
                return &t->game_object();
        }
    }
    return engine_->find_path(p);
}

// By now all roots are known, so a reference may point to an object that stands later in the file.
void SceneReader::resolve() {
    for (const Fixup& f : ctx_.fixups) {
        GameObject* target = lookup(f);
        if (target == nullptr)
            fail(f.object_path, f.field, "no object at '" + f.path + "'");
        try {
            f.apply(target);
        } catch (const FieldError& e) {
            fail(f.object_path, f.field, std::string(e.what()) + " ('" + f.path + "')");
        }
    }
    // Lets resolve run again after further reads without applying the same references twice.
    ctx_.fixups.clear();
}

namespace {

// Writes the tree as it now stands: what came from a prefab is written out in full, with no
// "prefab" key. The keys must stay among those read_tree and read_component accept.
nlohmann::json write_tree(const GameObject& o, SaveContext& ctx) {
    nlohmann::json entry;
    entry["name"] = o.name();
    entry["tag"] = o.tag();
    entry["layer"] = o.layer();
    entry["active"] = o.active_self();
    const Transform& t = o.transform();
    entry["position"] = FieldCodec<glm::vec3>::write(t.local_position(), ctx);
    entry["rotation"] = FieldCodec<glm::vec3>::write(t.local_euler_angles(), ctx);
    entry["scale"] = FieldCodec<glm::vec3>::write(t.local_scale(), ctx);
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : o.components()) {
        // A component on its way out must not come back to life in the copy.
        if (c->is_destroying())
            continue;
        const TypeInfo* info = c->type_info();
        if (info == nullptr) {
            // Without type info there is no field list to write. "(copy)" takes the place of a
            // file name, since none is involved.
            throw SceneError("(copy)", o.path(), c->type_name(),
                             "component type is not registered and cannot be copied");
        }
        nlohmann::json ce;
        ce["type"] = info->name;
        ce["enabled"] = c->enabled();
        for (const FieldInfo& f : info->fields)
            ce[f.name] = f.write(*c, ctx);
        comps.push_back(std::move(ce));
    }
    entry["components"] = std::move(comps);
    nlohmann::json kids = nlohmann::json::array();
    for (const Transform* child : t.children())
        kids.push_back(write_tree(child->game_object(), ctx));
    entry["children"] = std::move(kids);
    return entry;
}

}  // namespace

nlohmann::json write_object(const GameObject& object) {
    // The context keeps the top object through the whole recursion, not the one being written.
    SaveContext ctx{&object};
    return write_tree(object, ctx);
}

}  // namespace kw::engine
