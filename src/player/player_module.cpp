/*
 * Bundles the registration of this module's nine scene types into one callback. player_module()
 * only hands that callback over in the returned engine::Module; the types enter the global
 * registry when it is called.
 */
#include "player/player_module.hpp"

#include "platform/engine/core/reflection.hpp"
#include "player/aaa.hpp"
#include "player/camera_kick.hpp"
#include "player/capture_screenshot.hpp"
#include "player/medic_script.hpp"
#include "player/player_weapons.hpp"
#include "player/rmb_mouse_look.hpp"
#include "player/rot_obj.hpp"
#include "player/set_render_queue.hpp"
#include "player/typetext.hpp"

namespace kw::player {
namespace {

// Each class lists its own fields and methods in its register_type(), so a new scene type needs
// one more call here.
void register_types() {
    engine::TypeRegistry& types = engine::TypeRegistry::global();
    PlayerWeapons::register_type(types);
    CameraKick::register_type(types);
    RMBMouseLook::register_type(types);
    rotObj::register_type(types);
    SetRenderQueue::register_type(types);
    Typetext::register_type(types);
    CaptureScreenshot::register_type(types);
    AAA::register_type(types);
    medicScript::register_type(types);
}

}  // namespace

engine::Module player_module() {
    return {.register_types = register_types};
}

}  // namespace kw::player
