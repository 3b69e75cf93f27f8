/*
 * Converts rotations, prefabs and object references between JSON and live fields. Reading an
 * object reference only queues its path and a callback in the LoadContext, because the target may
 * not have been read yet; writing one asks SaveContext::path_of for the path.
 */
#include "platform/engine/core/field_codec.hpp"

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/math.hpp"
#include "platform/engine/core/scene_error.hpp"

namespace kw::engine {

std::string SaveContext::path_of(const GameObject* target) const {
    if (root != nullptr && target->transform().is_child_of(root->transform())) {
        if (target == root)
            return ".";
        // For root Car and target Car/Body/Wheel, rel grows from "Wheel" to "Body/Wheel" and the
        // result is "./Body/Wheel". The walk is sure to meet the root, as the target lies below
        // it.
        std::string rel = target->name();
        for (const Transform* t = target->transform().parent(); t != &root->transform();
             t = t->parent()) {
            rel = t->game_object().name() + "/" + rel;
        }
        return "./" + rel;
    }
    return target->path();
}

void FieldCodec<glm::quat>::read(const nlohmann::json& j, glm::quat& v, LoadContext&) {
    v = euler_to_quat(detail::read_floats<3>(j, "Euler angles [x, y, z]", 3));
}

nlohmann::json FieldCodec<glm::quat>::write(glm::quat v, SaveContext& ctx) {
    return FieldCodec<glm::vec3>::write(quat_to_euler(v), ctx);
}

void FieldCodec<Prefab>::read(const nlohmann::json& j, Prefab& v, LoadContext& ctx) {
    v = Prefab{};
    if (j.is_null())
        return;
    if (!j.is_string())
        detail::wrong("a prefab name or null", j);
    try {
        v = ctx.engine->prefabs().get(j.get<std::string>());
    } catch (const SceneError& e) {
        throw FieldError(e.what());
    }
    // Remembered with its place, so that check_prefabs can build the template and name this field
    // if that fails.
    ctx.prefab_uses.push_back(PrefabUse{v, ctx.object_path, ctx.field});
}

nlohmann::json FieldCodec<Prefab>::write(const Prefab& v, SaveContext&) {
    if (!v)
        return nullptr;
    return v.name;
}

void FieldCodec<Ref<GameObject>>::read(const nlohmann::json& j, Ref<GameObject>& v,
                                       LoadContext& ctx) {
    v = nullptr;
    if (j.is_null())
        return;
    if (!j.is_string())
        detail::wrong("an object path or null", j);
    // The callback writes through this address later, so the field must neither move nor go away
    // before the fixups are applied.
    Ref<GameObject>* target = &v;
    ctx.defer(j.get<std::string>(), [target](GameObject* o) { *target = o; });
}

nlohmann::json FieldCodec<Ref<GameObject>>::write(const Ref<GameObject>& v, SaveContext& ctx) {
    if (!v)
        return nullptr;
    return ctx.path_of(v.get());
}

}  // namespace kw::engine
