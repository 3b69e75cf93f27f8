/*
 * Translates the render enums and material lists between scene JSON and their C++ values. Each
 * enum has one table of names that serves both reading and writing. A material list is read in two
 * stages: its names are stored at once, and a deferred fixup later queues the object's renderers
 * with the RenderSystem, which must already be on the engine.
 */
#include "platform/engine/render/render_data.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/render/render_system.hpp"

namespace kw::engine {
namespace {

constexpr std::pair<Shape, std::string_view> kShapeNames[] = {
    {Shape::Box, "Box"},     {Shape::Sphere, "Sphere"}, {Shape::Capsule, "Capsule"},
    {Shape::Plane, "Plane"}, {Shape::Flame, "Flame"},
};

constexpr std::pair<LightType, std::string_view> kLightNames[] = {
    {LightType::Directional, "Directional"},
    {LightType::Point, "Point"},
    {LightType::Spot, "Spot"},
};

constexpr std::pair<CameraClear, std::string_view> kClearNames[] = {
    {CameraClear::Skybox, "Skybox"},
    {CameraClear::SolidColor, "SolidColor"},
};

// Searches the table in order and compares exactly, so "box" does not match "Box". A name that is
// not found throws a FieldError that quotes it beside the expected names.
template <typename E, std::size_t N>
E read_name(const nlohmann::json& j, const std::pair<E, std::string_view> (&names)[N],
            const char* expected) {
    if (!j.is_string())
        detail::wrong(expected, j);
    const std::string name = j.get<std::string>();
    for (const auto& [value, text] : names) {
        if (text == name)
            return value;
    }
    throw FieldError("'" + name + "' is not one of " + expected);
}

template <typename E, std::size_t N>
nlohmann::json write_name(E v, const std::pair<E, std::string_view> (&names)[N]) {
    for (const auto& [value, text] : names) {
        if (value == v)
            return std::string(text);
    }
    // A value that is not in the table is written as the first name, such as "Box" for a shape.
    return std::string(names[0].second);
}

// The object being read, as a path from the root of its tree (a prefab instance's root inside
// one), so the fixup finds it in a spawned copy as well.
std::string own_path(const LoadContext& ctx) {
    if (ctx.local_root == nullptr)
        return ctx.object_path;
    const std::string root = ctx.local_root->path();
    if (ctx.object_path == root)
        return ".";
    // The slash keeps siblings with a common prefix apart: under root "Level/Tank",
    // "Level/Tank/Gun" becomes "./Gun", but "Level/Tank2" does not match.
    if (ctx.object_path.rfind(root + "/", 0) == 0)
        return "./" + ctx.object_path.substr(root.size() + 1);
    return ctx.object_path;
}

}  // namespace

void FieldCodec<Shape>::read(const nlohmann::json& j, Shape& v, LoadContext&) {
    v = read_name(j, kShapeNames, "Box, Sphere, Capsule or Plane");
}

nlohmann::json FieldCodec<Shape>::write(Shape v, SaveContext&) {
    return write_name(v, kShapeNames);
}

void FieldCodec<LightType>::read(const nlohmann::json& j, LightType& v, LoadContext&) {
    v = read_name(j, kLightNames, "Directional, Point or Spot");
}

nlohmann::json FieldCodec<LightType>::write(LightType v, SaveContext&) {
    return write_name(v, kLightNames);
}

void FieldCodec<CameraClear>::read(const nlohmann::json& j, CameraClear& v, LoadContext&) {
    v = read_name(j, kClearNames, "Skybox or SolidColor");
}

nlohmann::json FieldCodec<CameraClear>::write(CameraClear v, SaveContext&) {
    return write_name(v, kClearNames);
}

void FieldCodec<MaterialList>::read(const nlohmann::json& j, MaterialList& v, LoadContext& ctx) {
    // Clearing first means null leaves an empty list instead of the earlier names.
    v = MaterialList{};
    if (j.is_null())
        return;
    if (j.is_string()) {
        v.names.push_back(j.get<std::string>());
    } else if (j.is_array()) {
        for (const auto& name : j) {
            if (!name.is_string())
                detail::wrong("a material name or an array of names", j);
            v.names.push_back(name.get<std::string>());
        }
    } else {
        detail::wrong("a material name or an array of names", j);
    }
    // Leaves before the system lookup, so an object without material names loads on an engine that
    // has no RenderSystem.
    if (v.names.empty())
        return;
    RenderSystem* system = ctx.engine != nullptr ? ctx.engine->system<RenderSystem>() : nullptr;
    if (system == nullptr)
        throw FieldError("materials need a RenderSystem on the engine");
    // Built now and captured by value, because the fixup runs later and must not lean on the
    // context still describing this field.
    const std::string where = ctx.object_path + ": " + ctx.field;
    ctx.defer(own_path(ctx), [system, where](GameObject* o) {
        for (ShapeRenderer* r : o->get_components<ShapeRenderer>()) {
            // The fixup visits each ShapeRenderer on the object, not just the one being read, so
            // those already bound are passed over.
            if (!r->materials_bound())
                system->queue_binding(*r, where);
        }
    });
}

// Writes the list form even for one name: "Brick" is read from a string and comes back as
// ["Brick"].
nlohmann::json FieldCodec<MaterialList>::write(const MaterialList& v, SaveContext&) {
    return v.names;
}

}  // namespace kw::engine
