#pragma once

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"

namespace kw::engine {
class GameObject;
}  // namespace kw::engine

namespace kw::menu {

// The marks of a level button (scene type "LockSign"): shows `sign` (a lock and "Locked") while
// the button on this object cannot be pressed, so the level buttons stay locked until the menu
// makes them selectable, and `done` (a star) once level `level` is completed (the stored
// "levels" has reached it) and its button can be pressed. Refreshed when shown and at the end of
// every frame, after the menu's refresh and the clicks.
class LockSign : public engine::Component {
public:
    engine::Ref<engine::GameObject> sign;
    engine::Ref<engine::GameObject> done;
    int level = 0;

    // Registers the scene type "LockSign": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void on_enable() override;
    void late_update() override;
};

}  // namespace kw::menu
