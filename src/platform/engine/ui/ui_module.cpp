/*
 * Bundles the UI library for the engine's module setup: ui_module hands out two functions, one
 * registering the scene types and one adding the UiSystem, and runs neither itself.
 */
#include "platform/engine/ui/ui_module.hpp"

#include <memory>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/engine/ui/options_button.hpp"
#include "platform/engine/ui/rect_transform.hpp"
#include "platform/engine/ui/slider.hpp"
#include "platform/engine/ui/ui_system.hpp"

namespace kw::engine {
namespace {

void register_types() {
    // The registry is global, while add_systems works on one engine at a time.
    TypeRegistry& types = TypeRegistry::global();
    Canvas::register_type(types);
    Text::register_type(types);
    Image::register_type(types);
    RectTransform::register_type(types);
    Button::register_type(types);
    OptionsButton::register_type(types);
    Slider::register_type(types);
}

void add_systems(Engine& engine) {
    // The system gets the engine it is added to, whose input and objects it uses each frame.
    engine.add_system(std::make_unique<UiSystem>(engine));
}

}  // namespace

Module ui_module() {
    return {.register_types = register_types, .add_systems = add_systems};
}

}  // namespace kw::engine
