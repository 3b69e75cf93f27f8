#include "soldiers/soldier_pose.hpp"

#include <cmath>
#include <numbers>

#include "platform/engine/animation/animator.hpp"
#include "platform/engine/core/game_object.hpp"

namespace kw::soldiers {

namespace {

void pitch(const engine::Ref<engine::GameObject>& part, float degrees) {
    if (engine::GameObject* o = part.get())
        o->transform().set_local_euler_angles({degrees, 0.0f, 0.0f});
}

// A stride swing of `amplitude` degrees over one cycle of the state.
float swing(float amplitude, float normalized_time) {
    return amplitude * std::sin(2.0f * std::numbers::pi_v<float> * normalized_time);
}

}  // namespace

void SoldierPose::pose_from_state(const engine::Animator& animator) {
    const std::string_view state = animator.current_state(0);
    const float t = animator.machine().normalized_time(0);
    if (state == "Walk") {
        lean = 5.0f;
        rifleRaise = 0.0f;
        stride = swing(25.0f, t);
    } else if (state == "Run") {
        lean = 15.0f;
        rifleRaise = 20.0f;
        stride = swing(40.0f, t);
    } else if (state == "Attack") {
        lean = 0.0f;
        rifleRaise = 80.0f;
        stride = 0.0f;
    } else {
        lean = 0.0f;
        rifleRaise = 10.0f;
        stride = 0.0f;
    }
}

void SoldierPose::late_update() {
    // With a state machine instead of clips, the pose follows its state.
    if (const auto* animator = get_component<engine::Animator>())
        pose_from_state(*animator);
    pitch(torso, lean);
    pitch(rifle, kCarryAngle - rifleRaise);
    pitch(legLeft, -stride);
    pitch(legRight, stride);
    pitch(body, fall);
}

}  // namespace kw::soldiers
