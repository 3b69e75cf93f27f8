#include "menu/lock_sign.hpp"

#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/ui/button.hpp"

namespace kw::menu {

void LockSign::on_enable() {
    late_update();
}

void LockSign::late_update() {
    engine::GameObject* s = sign.get();
    const auto* button = game_object().get_component<engine::Button>();
    if (s == nullptr || button == nullptr)
        return;
    if (s->active_self() == button->interactable)
        s->set_active(!button->interactable);
}

void LockSign::register_type(engine::TypeRegistry& types) {
    types.add<LockSign>("LockSign").field("sign", &LockSign::sign);
}

}  // namespace kw::menu
