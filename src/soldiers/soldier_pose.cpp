/*
 * Poses a soldier made of separate parts by pitching each one every late update. With an Animator
 * on the object, its state first overwrites lean, rifleRaise and stride; without one, the fields
 * keep whatever was last written to them. Parts are touched only when their angle or rotation has
 * changed.
 */
#include "soldiers/soldier_pose.hpp"

#include <cmath>
#include <numbers>

#include "platform/engine/animation/animator.hpp"
#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::soldiers {

namespace {

// A stride swing of `amplitude` degrees over one cycle of the state.
float swing(float amplitude, float normalized_time) {
    // With amplitude 40, a time of 0.25 gives 40, 0.5 gives 0 and 0.75 gives -40. Whole cycles
    // make no difference, so 1.25 equals 0.25.
    return amplitude * std::sin(2.0f * std::numbers::pi_v<float> * normalized_time);
}

}  // namespace

// Any state other than these three gets the resting stance. fall is left alone, so it still
// applies on top.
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

const engine::Animator* SoldierPose::animator() {
    const auto& components = game_object().components();
    const engine::Component* last = components.empty() ? nullptr : components.back().get();
    // The lookup is repeated only when the number of components or the last one changes. The
    // stored pointer is just compared and never followed, so it may outlive its component.
    if (components.size() != components_seen_ || last != last_component_seen_) {
        animator_ = get_component<engine::Animator>();
        components_seen_ = components.size();
        last_component_seen_ = last;
    }
    const engine::Animator* a = animator_.get();
    // An Animator about to be destroyed counts as absent, so it no longer drives the pose.
    return a != nullptr && !a->is_destroying() ? a : nullptr;
}

void SoldierPose::pitch(const engine::Ref<engine::GameObject>& part, float degrees,
                        Written& written) {
    engine::GameObject* o = part.get();
    if (o == nullptr)
        return;
    engine::Transform& t = o->transform();
    // The rotation is compared as well as the angle, so a part that something else has turned is
    // set again even if the angle is unchanged.
    if (written.valid && written.degrees == degrees && t.local_rotation() == written.rotation)
        return;
    t.set_local_euler_angles({degrees, 0.0f, 0.0f});
    // Read back from the transform, because the exact comparison above needs the value as it is
    // stored there.
    written = {degrees, t.local_rotation(), true};
}

void SoldierPose::late_update() {
    // With a state machine instead of clips, the pose follows its state.
    if (const engine::Animator* a = animator())
        pose_from_state(*a);
    // Each part needs its own written_ slot; a shared one would make parts overwrite each other's
    // record and defeat the skip.
    pitch(torso, lean, written_[0]);
    pitch(rifle, kCarryAngle - rifleRaise, written_[1]);
    // The legs take opposite signs: a stride of 25 pitches the left by -25 and the right by 25.
    pitch(legLeft, -stride, written_[2]);
    pitch(legRight, stride, written_[3]);
    pitch(body, fall, written_[4]);
}

void SoldierPose::register_type(engine::TypeRegistry& types) {
    types.add<SoldierPose>("SoldierPose")
        .field("lean", &SoldierPose::lean)
        .field("rifleRaise", &SoldierPose::rifleRaise)
        .field("stride", &SoldierPose::stride)
        .field("fall", &SoldierPose::fall)
        .field("torso", &SoldierPose::torso)
        .field("rifle", &SoldierPose::rifle)
        .field("legLeft", &SoldierPose::legLeft)
        .field("legRight", &SoldierPose::legRight)
        .field("body", &SoldierPose::body);
}

}  // namespace kw::soldiers
