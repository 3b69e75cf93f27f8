/*
 * Lets a scene binding ask for the options overlay: Open passes the request to the engine's
 * UiSystem, or does nothing without one.
 */
#include "platform/engine/ui/options_button.hpp"

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/ui/ui_system.hpp"

namespace kw::engine {

void OptionsButton::Open() {
    if (auto* ui = engine().system<UiSystem>())
        ui->request_options();
}

void OptionsButton::register_type(TypeRegistry& types) {
    types.add<OptionsButton>("OptionsButton").method("Open", &OptionsButton::Open);
}

}  // namespace kw::engine
