/*
 * Turns the walker's measured speed into camera bob. Each component steps its own BobCycle from
 * the same walker values, shapes the resulting phase and strength with sines, and hands the result
 * to the rig's BobReceiver. The two cycles share no state and stay in step because they are fed
 * alike. A frame without elapsed time, walker or receiver changes nothing.
 */
#include "platform/framework/bob.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/framework/fps_walker.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/rig_links.hpp"

namespace kw::framework {

namespace {

// Slowest speed that counts as walking, m/s.
constexpr float kMinWalkSpeed = 0.1f;
// How fast the bob fades in and out, strength per second.
constexpr float kStrengthRate = 4.0f;

}  // namespace

// Strength moves at 4 per second, so a full fade from 0 to 1 takes 0.25 s. The target is capped at
// 1.5: running at twice reference_speed still gives 1.5.
void BobCycle::advance(float dt, float speed, float reference_speed, bool grounded,
                       float steps_per_metre) {
    const bool walking = grounded && speed > kMinWalkSpeed;
    const float target =
        walking && reference_speed > 0.0f ? std::min(speed / reference_speed, 1.5f) : 0.0f;
    const float step = kStrengthRate * dt;
    // Landing exactly on the target avoids jitter around it and makes the comparison with 0 below
    // dependable.
    strength = std::abs(target - strength) <= step ? target
                                                   : strength + (target > strength ? step : -step);
    if (walking)
        phase = std::fmod(phase + dt * speed * steps_per_metre * glm::two_pi<float>(),
                          glm::two_pi<float>());
    // Phase holds while the bob fades out and returns to 0 only at zero strength, so the reset
    // causes no jump and the next walk starts from the centre.
    if (strength == 0.0f)
        phase = 0.0f;
}

void HorizontalBob::update() {
    const float dt = engine().time().delta_time;
    PlayerRig& rig = player_rig(engine());
    FPSWalker* walker = rig.walker();
    BobReceiver* receiver = rig.bob_receiver();
    if (dt <= 0.0f || walker == nullptr || receiver == nullptr)
        return;
    cycle_.advance(dt, walker->horizontal_speed(), walker->run_speed, walker->grounded,
                   steps_per_metre);
    receiver->set_damp_origin_x(std::sin(cycle_.phase) * bob_amount * cycle_.strength);
}

void VerticalBob::update() {
    const float dt = engine().time().delta_time;
    PlayerRig& rig = player_rig(engine());
    FPSWalker* walker = rig.walker();
    BobReceiver* receiver = rig.bob_receiver();
    if (dt <= 0.0f || walker == nullptr || receiver == nullptr)
        return;
    cycle_.advance(dt, walker->horizontal_speed(), walker->run_speed, walker->grounded,
                   steps_per_metre);
    // Two dips per sway cycle: one for each foot.
    const float s = cycle_.strength;
    const float dip = -std::abs(std::sin(cycle_.phase)) * bob_amount * s;
    receiver->set_damp_origin_y(walker->eye_height + dip);
    const glm::vec3 swing(std::sin(2.0f * cycle_.phase) * pitch_amount * s, 0.0f,
                          std::sin(cycle_.phase) * roll_amount * s);
    // Successive differences add up to the current swing. An early return leaves swing_ untouched,
    // so the next difference covers the gap.
    receiver->set_bob_angles(swing - swing_);
    swing_ = swing;
}

void HorizontalBob::register_type(engine::TypeRegistry& types) {
    types.add<HorizontalBob>("HorizontalBob")
        .field("bob_amount", &HorizontalBob::bob_amount)
        .field("steps_per_metre", &HorizontalBob::steps_per_metre);
}

void VerticalBob::register_type(engine::TypeRegistry& types) {
    types.add<VerticalBob>("VerticalBob")
        .field("bob_amount", &VerticalBob::bob_amount)
        .field("pitch_amount", &VerticalBob::pitch_amount)
        .field("roll_amount", &VerticalBob::roll_amount)
        .field("steps_per_metre", &VerticalBob::steps_per_metre);
}

}  // namespace kw::framework
