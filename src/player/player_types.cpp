/*
 * Fills the global type registry with the scene types of the player rig in a single function. Each
 * entry ties the string name used for a type, field or method to its C++ member, so a member can
 * be renamed in code while its string stays. The classes' own register_type() functions, where
 * shown, hold the same lists, so a change to an exposed member has to be made in both places.
 */
#include "player/player_types.hpp"

#include "platform/engine/core/reflection.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/weapon_behavior.hpp"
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

void register_player_types() {
    auto& types = engine::TypeRegistry::global();
    // Some strings differ from the member they stand for: "switching" is isSwitching, and
    // "UpdateTotalWeapons" and "DropWeapon" are update_total_weapons and drop_weapon. Keep the
    // strings when renaming members, since lookups by name depend on them.
    types.add<PlayerWeapons>("PlayerWeapons")
        .field("CurrentWeaponBehaviorComponent", &PlayerWeapons::CurrentWeaponBehaviorComponent)
        .field("firstWeapon", &PlayerWeapons::firstWeapon)
        .field("backupWeapon", &PlayerWeapons::backupWeapon)
        .field("maxWeapons", &PlayerWeapons::maxWeapons)
        .field("totalWeapons", &PlayerWeapons::totalWeapons)
        .field("currentWeapon", &PlayerWeapons::currentWeapon)
        .field("weaponOrder", &PlayerWeapons::weaponOrder)
        .field("playerObj", &PlayerWeapons::playerObj)
        .field("ammoGuiObj", &PlayerWeapons::ammoGuiObj)
        .field("ammoGuiObjInstance", &PlayerWeapons::ammoGuiObjInstance)
        .field("waterMuzzleFlashColor", &PlayerWeapons::waterMuzzleFlashColor)
        .field("switchTime", &PlayerWeapons::switchTime)
        .field("sprintSwitchTime", &PlayerWeapons::sprintSwitchTime)
        .field("switching", &PlayerWeapons::isSwitching)
        .field("sprintSwitching", &PlayerWeapons::sprintSwitching)
        .field("changesnd", &PlayerWeapons::changesnd)
        .method("Change", &PlayerWeapons::Change)
        .method("UpdateTotalWeapons", &PlayerWeapons::update_total_weapons)
        .method("DropWeapon", &PlayerWeapons::drop_weapon);
    // The three kick rates have to be reachable by name because the camera's clips drive them.
    // Follow and landing state, such as lerpSpeedAmt and landValue, is private and left out.
    types.add<CameraKick>("CameraKick")
        .field("gun", &CameraKick::gun)
        .field("playerObj", &CameraKick::playerObj)
        .field("weaponObj", &CameraKick::weaponObj)
        .field("FPSPlayerComponent", &CameraKick::FPSPlayerComponent)
        .field("CameraYawAmt", &CameraKick::CameraYawAmt)
        .field("CameraPitchAmt", &CameraKick::CameraPitchAmt)
        .field("CameraRollAmt", &CameraKick::CameraRollAmt)
        .field("bobAngles", &CameraKick::bobAngles)
        .field("dampOriginX", &CameraKick::dampOriginX)
        .field("dampOriginY", &CameraKick::dampOriginY);
    // Sensitivity and limits are registered separately for X and Y, next to the axes choice.
    types.add<RMBMouseLook>("RMBMouseLook")
        .field("axes", &RMBMouseLook::axes)
        .field("sensitivityX", &RMBMouseLook::sensitivityX)
        .field("sensitivityY", &RMBMouseLook::sensitivityY)
        .field("minimumX", &RMBMouseLook::minimumX)
        .field("maximumX", &RMBMouseLook::maximumX)
        .field("minimumY", &RMBMouseLook::minimumY)
        .field("maximumY", &RMBMouseLook::maximumY);
    types.add<rotObj>("rotObj")
        .field("target", &rotObj::target)
        .field("rotationangle", &rotObj::rotationangle);
    // Both the single queue and the queues member are exposed under their own names.
    types.add<SetRenderQueue>("SetRenderQueue")
        .field("queue", &SetRenderQueue::queue)
        .field("queues", &SetRenderQueue::queues);
    types.add<Typetext>("Typetext").field("letterPause", &Typetext::letterPause);
    // fileNo is not registered, so the screenshot counter cannot be set through the registry and
    // starts at 0.
    types.add<CaptureScreenshot>("CaptureScreenshot")
        .field("quality", &CaptureScreenshot::quality)
        .field("path", &CaptureScreenshot::path)
        .field("fileName", &CaptureScreenshot::fileName);
    types.add<AAA>("AAA").method("Up", &AAA::Up);
    // Registered by name alone, as the class has no fields or methods to expose.
    types.add<medicScript>("medicScript");
}

}  // namespace kw::player
