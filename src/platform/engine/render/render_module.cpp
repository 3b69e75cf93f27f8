/*
 * Packs the two hooks by which rendering joins the engine: one registers its component types
 * globally, the other gives an engine its own RenderSystem.
 */
#include "platform/engine/render/render_module.hpp"

#include <memory>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/engine/render/light.hpp"
#include "platform/engine/render/render_system.hpp"
#include "platform/engine/render/shape_renderer.hpp"

namespace kw::engine {
namespace {

void register_types() {
    TypeRegistry& types = TypeRegistry::global();
    ShapeRenderer::register_type(types);
    Camera::register_type(types);
    Light::register_type(types);
}

// Scenes that name materials need this system, as the material list codec throws without it.
void add_systems(Engine& engine) {
    engine.add_system(std::make_unique<RenderSystem>(engine));
}

}  // namespace

Module render_module() {
    return {.register_types = register_types, .add_systems = add_systems};
}

}  // namespace kw::engine
