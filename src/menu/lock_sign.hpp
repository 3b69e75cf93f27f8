#pragma once

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"

namespace kw::engine {
class GameObject;
}  // namespace kw::engine

namespace kw::menu {

// Shows `sign` (a "Locked" label) while the button on this object cannot be pressed (scene
// type "LockSign"): the level buttons stay locked until the menu makes them selectable.
// Refreshed when shown and at the end of every frame, after the menu's refresh and the clicks.
class LockSign : public engine::Component {
public:
    engine::Ref<engine::GameObject> sign;

    // Registers the scene type "LockSign": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void on_enable() override;
    void late_update() override;
};

}  // namespace kw::menu
