#pragma once

#include <nlohmann/json.hpp>

#include "platform/engine/core/field_codec.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/engine/render/light.hpp"
#include "platform/engine/render/shape_renderer.hpp"

namespace kw::engine {

// "Box", "Sphere", "Capsule" or "Plane".
template <>
struct FieldCodec<Shape> {
    static void read(const nlohmann::json& j, Shape& v, LoadContext& ctx);
    static nlohmann::json write(Shape v, SaveContext& ctx);
};

// "Directional", "Point" or "Spot".
template <>
struct FieldCodec<LightType> {
    static void read(const nlohmann::json& j, LightType& v, LoadContext& ctx);
    static nlohmann::json write(LightType v, SaveContext& ctx);
};

// "Skybox" or "SolidColor".
template <>
struct FieldCodec<CameraClear> {
    static void read(const nlohmann::json& j, CameraClear& v, LoadContext& ctx);
    static nlohmann::json write(CameraClear v, SaveContext& ctx);
};

// A material name, an array of names, or null. The names are bound when the scene's render
// settings are read (a name they do not declare fails the load); in a spawned copy, when it
// wakes. Needs a RenderSystem on the engine.
template <>
struct FieldCodec<MaterialList> {
    static void read(const nlohmann::json& j, MaterialList& v, LoadContext& ctx);
    static nlohmann::json write(const MaterialList& v, SaveContext& ctx);
};

}  // namespace kw::engine
