/*
 * Describes the player-side components to the global type registry, so that a type and its fields
 * can be reached by text name. One function makes a chain of calls per type, pairing a string with
 * a member pointer. Members left out of a chain, such as state that other components set during
 * play, are not registered here.
 */
#include "platform/framework/player_types.hpp"

#include "platform/engine/core/reflection.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/framework/bob.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/fps_walker.hpp"
#include "platform/framework/input_control.hpp"
#include "platform/framework/ironsights.hpp"
#include "platform/framework/mouse_look.hpp"
#include "platform/framework/water_zone.hpp"
#include "platform/framework/weapon_behavior.hpp"

namespace kw::framework {

// The compiler checks the member pointers but not the strings: renaming a member breaks the build
// here, while a changed string still compiles and no longer matches data that uses the old name.
void register_player_side_types() {
    using engine::TypeRegistry;
    auto& types = TypeRegistry::global();

    // Its fields are this frame's input, never scene data.
    types.add<InputControl>("InputControl")
        .method("Fire", &InputControl::Fire)
        .method("Reload", &InputControl::Reload)
        .method("NextWeapon", &InputControl::NextWeapon)
        .method("Zoom", &InputControl::Zoom)
        .method("Crouch", &InputControl::Crouch)
        .method("Jump", &InputControl::Jump)
        .method("Drop", &InputControl::Drop);

    // swimming and sprint_active are not listed: WaterZone sets the first and WeaponBehavior reads
    // the second during play, so they are run-time state, not set-up.
    types.add<FPSWalker>("FPSWalker")
        .field("holding_object", &FPSWalker::holding_object)
        .field("hide_weapon", &FPSWalker::hide_weapon)
        .field("main_object", &FPSWalker::main_object)
        .field("lean_pivot", &FPSWalker::lean_pivot)
        .field("lean_collider", &FPSWalker::lean_collider)
        .field("walk_speed", &FPSWalker::walk_speed)
        .field("run_speed", &FPSWalker::run_speed)
        .field("sprint_speed", &FPSWalker::sprint_speed)
        .field("crouch_speed", &FPSWalker::crouch_speed)
        .field("prone_speed", &FPSWalker::prone_speed)
        .field("swim_speed", &FPSWalker::swim_speed)
        .field("jump_speed", &FPSWalker::jump_speed)
        .field("gravity", &FPSWalker::gravity)
        .field("standing_height", &FPSWalker::standing_height)
        .field("crouch_height", &FPSWalker::crouch_height)
        .field("prone_height", &FPSWalker::prone_height)
        .field("lean_distance", &FPSWalker::lean_distance)
        .field("lean_speed", &FPSWalker::lean_speed)
        .field("eye_below_top", &FPSWalker::eye_below_top)
        .field("stance_speed", &FPSWalker::stance_speed)
        .field("headroom_mask", &FPSWalker::headroom_mask);

    types.add<MouseLook>("MouseLook")
        .field("sensitivity_x", &MouseLook::sensitivity_x)
        .field("sensitivity_y", &MouseLook::sensitivity_y)
        .field("min_pitch", &MouseLook::min_pitch)
        .field("max_pitch", &MouseLook::max_pitch)
        .field("body", &MouseLook::body)
        .field("camera", &MouseLook::camera);

    types.add<HorizontalBob>("HorizontalBob")
        .field("bob_amount", &HorizontalBob::bob_amount)
        .field("steps_per_metre", &HorizontalBob::steps_per_metre);

    // Both bob components have a steps_per_metre entry, so data that changes one must change the
    // other as well if the two are to stay in step.
    types.add<VerticalBob>("VerticalBob")
        .field("bob_amount", &VerticalBob::bob_amount)
        .field("pitch_amount", &VerticalBob::pitch_amount)
        .field("roll_amount", &VerticalBob::roll_amount)
        .field("steps_per_metre", &VerticalBob::steps_per_metre);

    // reloading is not listed because the weapon's reload routine turns it on and off.
    types.add<Ironsights>("Ironsights")
        .field("sprint_strafe_roll", &Ironsights::sprint_strafe_roll)
        .field("walk_strafe_roll", &Ironsights::walk_strafe_roll)
        .field("gun_obj", &Ironsights::gun_obj)
        .field("gun_transform", &Ironsights::gun_transform)
        .field("gun", &Ironsights::gun)
        .field("hip_pos", &Ironsights::hip_pos)
        .field("zoom_pos", &Ironsights::zoom_pos)
        .field("gun_speed", &Ironsights::gun_speed)
        .field("zoom_speed", &Ironsights::zoom_speed)
        .field("switch_speed", &Ironsights::switch_speed);

    // hit_points is also what WeaponBehavior tests before it lets the player shoot, so data that
    // sets it below 1 gives a player who cannot fire. The dead and zoomed flags it reads are not
    // listed.
    types.add<FPSPlayer>("FPSPlayer")
        .field("hit_points", &FPSPlayer::hit_points)
        .field("maximum_hit_points", &FPSPlayer::maximum_hit_points)
        .field("remove_prefab_root", &FPSPlayer::remove_prefab_root)
        .field("bullet_time", &FPSPlayer::bullet_time)
        .field("fade_time", &FPSPlayer::fade_time)
        .field("death_sound", &FPSPlayer::death_sound)
        .field("pain_sound", &FPSPlayer::pain_sound);

    // The colour is read at the moment of entry, so a value changed while the player is in the
    // water takes effect at the next entry.
    types.add<WaterZone>("WaterZone").field("muzzle_flash_color", &WaterZone::muzzle_flash_color);
}

}  // namespace kw::framework
