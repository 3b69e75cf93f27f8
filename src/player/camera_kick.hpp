#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"
#include "platform/framework/rig_links.hpp"

namespace kw::engine {
class Animation;
class GameObject;
class Transform;
}  // namespace kw::engine

namespace kw::framework {
class FPSPlayer;
class FPSWalker;
class Ironsights;
}  // namespace kw::framework

namespace kw::player {

// Places and turns the rig camera after all updates (scene type "CameraKick", on the rig
// camera): a smoothed follow of the player's body with the lean and bob offsets, the kick
// rates that the camera's clips drive, the bob angles, lean and strafe rolls, a return of the
// camera's own rotation to rest, and the landing dip handed to the sights as jump_amount.
// It is also how the rig finds the player's body (playerObj) and the weapon root (weaponObj).
// Angles in degrees, times in seconds of game time, distances in metres.
class CameraKick : public engine::Component,
                   public framework::BobReceiver,
                   public framework::PlayerRigLink {
public:
    engine::Ref<engine::GameObject> gun;        // the active weapon's object, set at each switch
    engine::Ref<engine::GameObject> playerObj;  // the player's body
    engine::Ref<engine::GameObject> weaponObj;  // the weapon root
    engine::Ref<framework::FPSPlayer> FPSPlayerComponent;  // taken from playerObj at start
    // Kick rates, degrees per 1/75 s; driven by the camera's clips, 0 while none plays.
    float CameraYawAmt = 0.0f;
    float CameraPitchAmt = 0.0f;
    float CameraRollAmt = 0.0f;
    glm::vec3 bobAngles{0.0f};  // this frame's change of the swing, from the vertical bob
    float dampOriginX = 0.0f;   // sideways bob offset, written by the horizontal bob
    float dampOriginY = 0.0f;   // vertical offset (eye height and bob), written by the vertical bob

    void set_damp_origin_x(float x) override { dampOriginX = x; }
    void set_damp_origin_y(float y) override { dampOriginY = y; }
    void set_bob_angles(glm::vec3 angles) override { bobAngles = angles; }
    engine::GameObject* player_object() const override { return playerObj.get(); }
    engine::GameObject* weapon_root() const override { return weaponObj.get(); }

    // Current follow smoothing time, seconds (0.075 attached normally, else 0.025).
    float smoothing_time() const { return lerpSpeedAmt; }
    // Current landing dip value (0 at rest, about -3.5 at its deepest).
    float land_value() const { return landValue; }

    // Registers the scene type "CameraKick": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void start() override;
    void late_update() override;

private:
    bool attached_normally(const engine::GameObject& body) const;
    void land(const framework::FPSWalker& walker, framework::Ironsights& sights, double now,
              float dt);

    engine::Ref<framework::FPSWalker> FPSWalkerComponent;
    engine::Ref<framework::Ironsights> IronsightsComponent;
    engine::Ref<engine::Animation> AnimationComponent;

    float returnSpeed = 4.0f;
    bool landState = false;
    double landStartTime = 0.0;
    double landElapsedTime = 0.0;
    float landTime = 0.35f;
    float landAmt = 20.0f;
    float landValue = 0.0f;
    float gunDown = 0.0f;
    glm::vec3 tempLerpPos{0.0f};
    glm::vec3 dampVel{0.0f};
    float camSmoothSpeed = 0.075f;
    float lerpSpeedAmt = 0.0f;
    glm::vec3 targetPos{0.0f};
    float strafeRollAmt = 0.0f;
};

}  // namespace kw::player
