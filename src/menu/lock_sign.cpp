/*
 * Derives a level button's lock and star from two sources read afresh on each pass: the button's
 * interactable flag and the stored level count. Enabling runs the same pass as the late update, so
 * the marks are set at once and need no call from the code that opens a level.
 */
#include "menu/lock_sign.hpp"

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/engine/ui/button.hpp"
#include "state/keys.hpp"

namespace kw::menu {
namespace {

// Skips the call when the object's own flag already matches, since late_update asks for the same
// state again and again.
void show(engine::GameObject* object, bool active) {
    if (object != nullptr && object->active_self() != active)
        object->set_active(active);
}

}  // namespace

void LockSign::on_enable() {
    late_update();
}

void LockSign::late_update() {
    const auto* button = game_object().get_component<engine::Button>();
    if (button == nullptr)
        return;
    show(sign.get(), !button->interactable);
    if (done.get() != nullptr) {
        // With 3 stored, levels 1 to 3 can have the star and level 4 cannot; the default level 0
        // never gets it.
        const auto completed = engine::progress_store(engine()).get_int(state::keys::kLevels);
        // A locked button shows only its lock, whatever a damaged store says was completed.
        show(done.get(), level > 0 && completed >= level && button->interactable);
    }
}

void LockSign::register_type(engine::TypeRegistry& types) {
    types.add<LockSign>("LockSign")
        .field("sign", &LockSign::sign)
        .field("done", &LockSign::done)
        .field("level", &LockSign::level);
}

}  // namespace kw::menu
