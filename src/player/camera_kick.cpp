/*
 * Moves the rig camera late in the frame so that it trails the player's body, then layers kick,
 * bob, lean and strafe angles on top. start() caches the body's components, and late_update() does
 * nothing until the body, walker, sights and camera are all found. Each frame runs in a fixed
 * order: smoothed position, decay of the old rotation, new angles, then land(). The angles are
 * added to what the camera already holds, so the decay is what keeps them from piling up. land()
 * turns the walker's fall and jump state into a short dip for the sights.
 */
#include "player/camera_kick.hpp"

#include <algorithm>

#include "platform/engine/animation/animation.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/math.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/fps_walker.hpp"
#include "platform/framework/ironsights.hpp"
#include "platform/framework/player_rig.hpp"

namespace kw::player {

namespace {
constexpr float kFollowTightSmoothing = 0.025f;  // body attached somewhere unexpected
constexpr float kKickScale = 75.0f;
constexpr float kLeanRoll = 3.0f;
constexpr float kLandingFall = 1.25f;  // metres of fall that count as airborne
}  // namespace

void CameraKick::start() {
    // Without a body the three references stay empty, and late_update() then returns early on
    // every frame.
    if (engine::GameObject* body = playerObj.get()) {
        FPSWalkerComponent = body->get_component<framework::FPSWalker>();
        IronsightsComponent = body->get_component<framework::Ironsights>();
        FPSPlayerComponent = body->get_component<framework::FPSPlayer>();
    }
    AnimationComponent = get_component<engine::Animation>();
}

// With remove_prefab_root set, the body counts as normally attached when it has no parent;
// otherwise its parent must be the walker's main_object. A missing walker gives false there, which
// selects the tighter 0.025 s follow.
bool CameraKick::attached_normally(const engine::GameObject& body) const {
    const framework::FPSPlayer* player = FPSPlayerComponent.get();
    const framework::FPSWalker* walker = FPSWalkerComponent.get();
    const engine::Transform* parent = body.transform().parent();
    if (player != nullptr && player->remove_prefab_root)
        return parent == nullptr;
    const engine::GameObject* expected = walker != nullptr ? walker->main_object.get() : nullptr;
    return parent != nullptr && expected != nullptr && &parent->game_object() == expected;
}

void CameraKick::late_update() {
    const engine::Time& time = engine().time();
    const float dt = time.delta_time;
    // While game time stands still the follow, the kick and the landing clock all hold their
    // values.
    if (time.time_scale <= 0.0f || dt <= 0.0f)
        return;
    engine::GameObject* body = playerObj.get();
    framework::FPSWalker* walker = FPSWalkerComponent.get();
    framework::Ironsights* sights = IronsightsComponent.get();
    engine::GameObject* camera = framework::player_rig(engine()).camera();
    if (body == nullptr || walker == nullptr || sights == nullptr || camera == nullptr)
        return;

    const engine::Animation* clips = AnimationComponent.get();
    // The rates are values that a clip leaves behind, so without this reset the last ones would go
    // on turning the camera after the clip ends.
    if (clips == nullptr || !clips->is_playing()) {
        CameraYawAmt = 0.0f;
        CameraPitchAmt = 0.0f;
        CameraRollAmt = 0.0f;
    }

    const float smoothing = attached_normally(*body) ? camSmoothSpeed : kFollowTightSmoothing;
    // The smoothing time itself moves by at most dt per frame: from its initial 0 it takes 0.075 s
    // to reach 0.075, so a change of attachment causes no jump.
    lerpSpeedAmt = engine::move_towards(lerpSpeedAmt, smoothing, dt);

    const engine::Transform& body_t = body->transform();
    const glm::vec3 right = body_t.right();
    targetPos = body_t.position() + right * walker->lean_pos;
    tempLerpPos = engine::smooth_damp(tempLerpPos, targetPos, dampVel, lerpSpeedAmt, dt);

    engine::Transform& cam_t = camera->transform();
    const glm::vec3 p = tempLerpPos + right * dampOriginX + glm::vec3(0.0f, dampOriginY, 0.0f);
    // Moving the parent carries the camera along, so the camera's own world position is set after
    // it.
    if (engine::Transform* parent = cam_t.parent())
        parent->set_position(p);
    cam_t.set_position(p);

    // In the first second after a level load the rotation returns eight times faster. At dt 0.05
    // the factor is 1.6, which the min() below holds at 1.
    returnSpeed = time.time_since_level_load() < 1.0 ? 32.0f : 4.0f;
    strafeRollAmt = walker->sprint_active ? sights->sprint_strafe_roll : sights->walk_strafe_roll;

    engine::Transform& own = transform();
    own.set_local_rotation(engine::slerp(own.local_rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                         std::min(dt * returnSpeed, 1.0f)));

    // The angles are read after the slerp, so this frame's kick is added in full to the decayed
    // rotation.
    const glm::vec3 e = cam_t.local_euler_angles();
    // A pitch rate of 0.1 at dt 0.02 adds 0.1 * 0.02 * 75 = 0.15 degrees. Lean and strafe are
    // scaled by the same dt * returnSpeed as the decay, so a lean_amount of 1 settles at a roll of
    // -3 degrees instead of growing.
    cam_t.set_local_euler_angles({e.x - bobAngles.x + CameraPitchAmt * dt * kKickScale,
                                  e.y + bobAngles.y + CameraYawAmt * dt * kKickScale,
                                  e.z - bobAngles.z + CameraRollAmt * dt * kKickScale -
                                      kLeanRoll * walker->lean_amount * dt * returnSpeed -
                                      walker->sideways_input * strafeRollAmt * dt * returnSpeed});

    land(*walker, *sights, time.time, dt);
}

void CameraKick::land(const framework::FPSWalker& walker, framework::Ironsights& sights, double now,
                      float dt) {
    // Taken before landStartTime can be renewed, so a new landing starts its dip on the next call.
    landElapsedTime = now - landStartTime;
    if (walker.falling_distance < kLandingFall && !walker.jumping) {
        if (!landState) {
            landStartTime = now;
            landState = true;
        }
    } else if (landState && landElapsedTime >= landTime) {
        landState = false;
    }
    // Down for the first half and up for the second: 20 * 0.175 s gives about -3.5, then back to
    // near 0. The reset to 0 afterwards removes what uneven frame times leave over.
    if (landElapsedTime < landTime) {
        landValue += landElapsedTime > landTime * 0.5 ? landAmt * dt : -landAmt * dt;
    } else {
        landValue = 0.0f;
    }
    const framework::FPSPlayer* player = FPSPlayerComponent.get();
    // At the deepest point this is about -3.5 / 96 = -0.036, and half of that while zoomed.
    gunDown = landValue / (player != nullptr && player->zoomed ? 192.0f : 96.0f);
    sights.jump_amount = gunDown;
}

void CameraKick::register_type(engine::TypeRegistry& types) {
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
}

}  // namespace kw::player
