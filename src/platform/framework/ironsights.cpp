/*
 * Decides each frame whether the player aims down the sights, then moves the camera's field of
 * view and the gun towards the matching pose. The decision combines input, weapon, player, walker
 * and inventory state, and is published in the player's zoomed flag. View and gun ease
 * exponentially from wherever they are, so an interrupted zoom turns back without a jump. The
 * weapon-switch offset moves linearly and is added to the gun's target.
 */
#include "platform/framework/ironsights.hpp"

#include <cmath>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/fps_walker.hpp"
#include "platform/framework/input_control.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/rig_links.hpp"
#include "platform/framework/shot_helpers.hpp"
#include "platform/framework/weapon_behavior.hpp"

namespace kw::framework {

namespace {

// Fraction of the way an exponential ease covers in dt at `rate` per second.
float ease(float rate, float dt) {
    // The result does not depend on how time is sliced: at rate 10, one step of 0.1 s covers about
    // 63% of the way, and two of 0.05 s (39% each of what remains) end at the same point.
    return 1.0f - std::exp(-rate * dt);
}

}  // namespace

engine::Camera* Ironsights::sights_camera() const {
    // The player's own camera: while another camera is the view camera (the kill camera),
    // zooming must not reach it.
    if (auto* own = game_object().get_component_in_children<engine::Camera>())
        return own;
    return engine::view_camera(engine());
}

void Ironsights::start() {
    // Taken once, before any zoom by this component, as the view to return to. Without a camera
    // here the field keeps its initial value.
    if (engine::Camera* cam = sights_camera())
        default_fov_ = cam->field_of_view;
}

// True only with a weapon present, which update() relies on when it asks for the zoomed field of
// view. It uses the reloading field, so that must be refreshed first.
bool Ironsights::wants_zoom() const {
    const auto* input = get_component<InputControl>();
    const WeaponBehavior* weapon = gun.get();
    if (input == nullptr || weapon == nullptr || !weapon->can_zoom || reloading)
        return false;
    if (!input->zoom_hold)
        return false;
    if (const auto* player = get_component<FPSPlayer>(); player != nullptr && player->dead)
        return false;
    if (const auto* walker = get_component<FPSWalker>(); walker != nullptr && walker->sprint_active)
        return false;
    if (const WeaponInventory* inventory = player_rig(engine()).inventory();
        inventory != nullptr && inventory->switching())
        return false;
    return true;
}

void Ironsights::update() {
    // Components may update in any order, so the snapshot is requested here before zoom_hold is
    // looked at.
    if (auto* input = get_component<InputControl>())
        input->read_input();
    WeaponBehavior* weapon = gun.get();
    reloading = weapon != nullptr && weapon->reloading();

    const bool zoom = wants_zoom();
    if (auto* player = get_component<FPSPlayer>()) {
        // Compared before the flag is overwritten, so the sound plays on a change and not on every
        // zoomed frame.
        if (zoom != player->zoomed)
            play_clip_once(*this, zoom ? zoom_in_sound : zoom_out_sound);
        player->zoomed = zoom;
    }

    const float dt = engine().time().delta_time;
    // With no game time passing, the zoom state above still follows the input, but the view and
    // the gun stay put.
    if (dt <= 0.0f)
        return;
    if (engine::Camera* cam = sights_camera()) {
        const float target = zoom ? weapon->current_zoom_fov() : default_fov_;
        const float fov = cam->field_of_view;
        cam->set_field_of_view(fov + (target - fov) * ease(zoom_speed, dt));
    }

    const float step = switch_speed * dt;
    // Snaps to the goal once it is within one step, which prevents swinging around it. With a step
    // of 0.02 and a goal of 0.05 the offset goes 0, 0.02, 0.04, 0.05.
    switch_offset_ = std::abs(switch_move - switch_offset_) <= step
                         ? switch_move
                         : switch_offset_ + (switch_move > switch_offset_ ? step : -step);
    if (engine::GameObject* g = gun_transform.get()) {
        // The offsets apply to both poses, so switching and jumping shift the gun whether or not
        // it is zoomed.
        const glm::vec3 target =
            (zoom ? zoom_pos : hip_pos) + glm::vec3(0.0f, switch_offset_ + jump_amount, 0.0f);
        const glm::vec3 p = g->transform().local_position();
        g->transform().set_local_position(p + (target - p) * ease(gun_speed, dt));
    }
}

void Ironsights::register_type(engine::TypeRegistry& types) {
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
        .field("switch_speed", &Ironsights::switch_speed)
        .field("zoom_in_sound", &Ironsights::zoom_in_sound)
        .field("zoom_out_sound", &Ironsights::zoom_out_sound);
}

}  // namespace kw::framework
