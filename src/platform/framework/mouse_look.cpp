/*
 * Turns look input into a yaw and a pitch in degrees and writes them as rotations to the body and
 * the camera. The two angles are the state here: update() adds to them, set_view() replaces them,
 * and on_enable() reads them back from the current transforms. Each of these calls resolve()
 * first, so that unset references are filled before use. update() and set_view() end in apply(),
 * which shares the angles between body and camera depending on how the two are parented.
 */
#include "platform/framework/mouse_look.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/input_control.hpp"
#include "platform/framework/player_rig.hpp"

namespace kw::framework {

namespace {

// Euler angles come back in 0..360; the view wants -180..180.
float signed_angle(float degrees) {
    // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough:
    // 350 becomes -10 and -190 becomes 170.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f)
        a -= 360.0f;
    if (a < -180.0f)
        a += 360.0f;
    return a;
}

glm::quat about(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

}  // namespace

void MouseLook::set_view(float yaw_degrees, float pitch_degrees) {
    yaw_ = signed_angle(yaw_degrees);
    pitch_ = std::clamp(pitch_degrees, min_pitch, max_pitch);
    resolve();
    apply();
}

void MouseLook::on_enable() {
    resolve();
    engine::GameObject* b = body.get();
    engine::GameObject* c = camera.get();
    if (b != nullptr)
        yaw_ = signed_angle(b->transform().euler_angles().y);
    // When one object is both body and camera, only its yaw is read back and pitch_ keeps its
    // value.
    if (c != nullptr && c != b) {
        // Positive Euler x tilts the view down.
        const bool under_body = b != nullptr && is_within(*c, *b);
        const glm::vec3 e =
            under_body ? c->transform().local_euler_angles() : c->transform().euler_angles();
        // An Euler x of 350 is -10 signed, a view tilted up, and gives a pitch of +10.
        pitch_ = std::clamp(-signed_angle(e.x), min_pitch, max_pitch);
        if (!under_body)
            yaw_ = signed_angle(e.y);
    }
    // This field of view is the reference that update() compares with when the camera zooms.
    if (auto* cam = c != nullptr ? c->get_component<engine::Camera>() : nullptr)
        base_fov_ = cam->field_of_view;
}

void MouseLook::update() {
    engine::Engine& e = engine();
    if (e.time().time_scale <= 0.0f)
        return;
    resolve();
    engine::GameObject* b = body.get();
    if (b != nullptr) {
        if (auto* player = b->get_component<FPSPlayer>(); player != nullptr && player->dead)
            return;
    }
    float dx = 0.0f;
    float dy = 0.0f;
    if (auto* input = b != nullptr ? b->get_component<InputControl>() : nullptr) {
        input->read_input();
        dx = input->look_x;
        dy = input->look_y;
    } else {
        dx = e.input().axis("Mouse X");
        dy = e.input().axis("Mouse Y");
    }
    float scale = 1.0f;
    engine::GameObject* c = camera.get();
    if (auto* cam = c != nullptr ? c->get_component<engine::Camera>() : nullptr) {
        // With a base of 60 degrees and a zoom to 30 the scale is 0.5. The cap at 1 keeps a wider
        // view from turning faster, and a base of 0 (no camera on enabling) leaves the scale at 1.
        if (base_fov_ > 0.0f)
            scale = std::min(1.0f, cam->field_of_view / base_fov_);
    }
    yaw_ = signed_angle(yaw_ + dx * sensitivity_x * scale);
    pitch_ = std::clamp(pitch_ + dy * sensitivity_y * scale, min_pitch, max_pitch);
    apply();
}

void MouseLook::resolve() {
    if (!camera)
        camera = &game_object();
    // When no body is found the reference stays empty, and the next update asks again.
    if (!body)
        body = player_rig(engine()).body();
}

void MouseLook::apply() {
    engine::GameObject* b = body.get();
    engine::GameObject* c = camera.get();
    const glm::quat yaw = about(yaw_, {0, 1, 0});
    const glm::quat pitch = about(-pitch_, {1, 0, 0});
    // In yaw * pitch the pitch acts first, about the sideways axis, and the yaw then turns the
    // result about the vertical. The other order would roll the horizon.
    if (b != nullptr)
        b->transform().set_rotation(c == b ? yaw * pitch : yaw);
    if (c == nullptr || c == b)
        return;
    // A camera below the body inherits the yaw through its parents, so it gets the pitch alone; a
    // detached one needs both.
    if (b != nullptr && is_within(*c, *b))
        c->transform().set_local_rotation(pitch);
    else
        c->transform().set_rotation(yaw * pitch);
}

void MouseLook::register_type(engine::TypeRegistry& types) {
    types.add<MouseLook>("MouseLook")
        .field("sensitivity_x", &MouseLook::sensitivity_x)
        .field("sensitivity_y", &MouseLook::sensitivity_y)
        .field("min_pitch", &MouseLook::min_pitch)
        .field("max_pitch", &MouseLook::max_pitch)
        .field("body", &MouseLook::body)
        .field("camera", &MouseLook::camera);
}

}  // namespace kw::framework
