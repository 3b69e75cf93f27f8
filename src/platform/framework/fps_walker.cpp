/*
 * Moves the player's capsule from input and derives from it the stance, lean, eye height and
 * movement sounds. Each update reads input, settles the stance, picks a speed, moves the
 * controller once, then judges landing, steps and lean from the result. The grounded flag used
 * before the move is therefore the one left by the previous frame. Vertical speed is kept here
 * between frames, while horizontal speed is rebuilt from input every time. A dead player gives no
 * input but still falls and lands.
 */
#include "platform/framework/fps_walker.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/physics/character_controller.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/input_control.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/shot_helpers.hpp"

namespace kw::framework {

namespace {

// Downward speed kept while grounded so the capsule stays in contact, m/s.
constexpr float kGroundStick = 1.0f;
// Fastest sinking while swimming, m/s.
constexpr float kSwimSinkLimit = 1.0f;
// Slower than this, m/s, the feet shuffle without a step sound.
constexpr float kStepSpeed = 0.5f;
// Up to this much above walk_speed, m/s, steps keep the walking pace.
constexpr float kPaceMargin = 0.25f;
// A crouched player sneaks: steps at this share of the volume.
constexpr float kCrouchedStepVolume = 0.5f;
// Shorter drops (a kerb, a stair) make no landing, metres.
constexpr float kLandingFall = 0.3f;
// Landing volume: this base and this much per metre fallen, up to 1 (about 2.5 m).
constexpr float kLandingVolumeBase = 0.2f;
constexpr float kLandingVolumePerMetre = 0.32f;

// Ends exactly on the target instead of stepping past it.
float move_toward(float value, float target, float max_step) {
    if (std::abs(target - value) <= max_step)
        return target;
    return value + (target > value ? max_step : -max_step);
}

// Renormalises after dropping the height, so a tilted direction does not shorten the walk. A
// vertical one gives zero rather than a division by zero.
glm::vec3 flat(glm::vec3 v) {
    v.y = 0.0f;
    const float len = std::sqrt(v.x * v.x + v.z * v.z);
    return len > 1e-6f ? v / len : glm::vec3(0.0f);
}

}  // namespace

// Three quarters of the way up the capsule, relative to the body's origin: a height of 1.8 centred
// on the origin gives 0.45. Without a controller the centre is taken to be the origin.
float FPSWalker::aim_height() const {
    if (auto* cc = controller_.get())
        return cc->center.get().y + 0.25f * cc->height;
    return 0.25f * standing_height;
}

float FPSWalker::capsule_height() const {
    if (auto* cc = controller_.get())
        return cc->height;
    return standing_height;
}

glm::vec3 FPSWalker::velocity() const {
    if (auto* cc = controller_.get())
        return cc->velocity();
    return glm::vec3(0.0f);
}

float FPSWalker::horizontal_speed() const {
    const glm::vec3 v = velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
}

void FPSWalker::start() {
    controller_ = get_component<engine::CharacterController>();
    input_ = get_component<InputControl>();
    player_ = get_component<FPSPlayer>();
    if (auto* cc = controller_.get()) {
        if (std::abs(cc->height - standing_height) > 1e-4f)
            cc->set_height(stance_height(Stance::Standing));
    }
    // Falls are measured from the highest point reached, which begins at the starting position.
    air_top_ = transform().position().y;
    // Set directly so the view does not ease in at the start. It follows set_height because
    // eye_target() reads the capsule.
    eye_height = eye_target();

    engine::Transform& body = transform();
    // Rest points are stored in the body's space, so they turn and travel with it.
    if (engine::GameObject* pivot = lean_pivot.get())
        pivot_rest_ = body.inverse_transform_point(pivot->transform().position());
    if (engine::Collider* col = lean_collider.get()) {
        engine::GameObject& object = col->game_object();
        // A collider under the pivot is already carried by it; moving it separately would shift it
        // twice.
        collider_follows_pivot_ = lean_pivot && is_within(object, *lean_pivot.get());
        if (!collider_follows_pivot_ && &object != &game_object())
            collider_rest_ = body.inverse_transform_point(object.transform().position());
        else if (&object == &game_object())
            collider_follows_pivot_ = true;  // the body itself never leans
    }
}

void FPSWalker::update() {
    InputControl* input = input_.get();
    // Read first, so this frame's presses act in this frame.
    if (input != nullptr)
        input->read_input();
    FPSPlayer* player = player_.get();
    const bool dead = player != nullptr && player->dead;
    forward_input = input != nullptr && !dead ? input->forward_input : 0.0f;
    sideways_input = input != nullptr && !dead ? input->sideways_input : 0.0f;

    const float dt = engine().time().delta_time;
    engine::CharacterController* cc = controller_.get();
    if (dt <= 0.0f || cc == nullptr)
        return;

    // Comes before the sprint and jump checks, which test stance_. A jump press while crouched
    // with headroom therefore stands up and jumps in the same update.
    if (!dead)
        handle_stance(input);

    sprint_active = input != nullptr && !dead && input->sprint_hold && forward_input > 0.0f &&
                    grounded && stance_ == Stance::Standing && !swimming && !holding_object &&
                    !(player != nullptr && player->zoomed);

    const engine::Transform& body = transform();
    glm::vec3 wish = flat(body.forward()) * forward_input + flat(body.right()) * sideways_input;
    const float wish_len = std::sqrt(wish.x * wish.x + wish.z * wish.z);
    // Full forward plus full sideways has length 1.41 and is cut to 1, so diagonals are no faster.
    // Shorter input keeps its partial speed.
    if (wish_len > 1.0f)
        wish /= wish_len;
    const glm::vec3 horizontal = wish * current_speed(player);

    const bool jump = input != nullptr && !dead && input->jump_press;
    if (swimming) {
        // In water a tenth of gravity pulls, sinking stops at 1 m/s, and each jump press sets half
        // the jump speed without needing ground.
        vertical_speed_ -= gravity * 0.1f * dt;
        vertical_speed_ = std::max(vertical_speed_, -kSwimSinkLimit);
        if (jump)
            vertical_speed_ = jump_speed * 0.5f;
    } else if (grounded && !jumping) {
        // Replaced rather than accumulated, so stepping off a ledge starts the fall at 1 m/s
        // instead of a speed built up while standing.
        vertical_speed_ = -kGroundStick;
        if (jump && stance_ == Stance::Standing) {
            vertical_speed_ = jump_speed;
            jumping = true;
            play_clip_once(*this, jump_sound);
        }
    } else {
        vertical_speed_ -= gravity * dt;
    }

    // Both are saved before the move, because grounded and jumping are rewritten after it.
    const bool was_on_ground = grounded && !jumping;
    const bool was_jumping = jumping;
    const engine::CollisionFlags flags =
        cc->move(glm::vec3(horizontal.x, vertical_speed_, horizontal.z) * dt);
    // Hitting a ceiling ends the rise at once instead of holding the player there until gravity
    // uses up the speed.
    if (flags.above && vertical_speed_ > 0.0f)
        vertical_speed_ = 0.0f;
    grounded = cc->is_grounded();

    const float y = body.position().y;
    // The controller may still report ground on the first frame of a jump; the speed test keeps
    // that from ending it.
    if (grounded && vertical_speed_ <= 0.0f) {
        // A jump counts as a fall of at least 0.3 m, so its landing passes the limit in
        // play_landing. Stepping off a 0.15 m kerb stays silent.
        if (!was_on_ground)
            play_landing(was_jumping ? std::max(air_top_ - y, kLandingFall) : air_top_ - y);
        jumping = false;
        falling_distance = 0.0f;
        air_top_ = y;
    } else {
        // Tracks the peak, so a jump rising 1 m and coming back to the same floor is a fall of 1
        // m.
        air_top_ = std::max(air_top_, y);
        falling_distance = air_top_ - y;
    }

    // Needs real speed after the move as well as the sprint key.
    can_run = sprint_active && horizontal_speed() >= walk_speed;
    prone_move = stance_ == Stance::Prone && wish_len > 0.01f;

    if (!dead)
        play_steps(dt);
    // Null input makes the lean return to the middle after death.
    update_lean(dead ? nullptr : input, dt);
    // The capsule changes height at once; only the eye glides, at stance_speed metres per second.
    eye_height = move_toward(eye_height, eye_target(), stance_speed * dt);
}

void FPSWalker::play_steps(float dt) {
    const float speed = horizontal_speed();
    if (!grounded || jumping || swimming || stance_ == Stance::Prone || speed < kStepSpeed ||
        footstep_sounds.empty()) {
        // The first step of a walk comes half a stride in.
        step_clock_ = walk_step_time * 0.5f;
        return;
    }
    // Above walking pace the interval is run_step_time up to run_speed and shrinks beyond it: at
    // 1.5 times run_speed it is two thirds, which keeps the stride length.
    const float interval = speed <= walk_speed + kPaceMargin
                               ? walk_step_time
                               : run_step_time * run_speed / std::max(speed, run_speed);
    step_clock_ += dt;
    if (step_clock_ < interval)
        return;
    step_clock_ = 0.0f;
    const std::size_t count = footstep_sounds.size();
    // Never repeats the last clip: with 4 clips and last_step_ 2, the offsets give 3, 0 or 1. The
    // count test also avoids a remainder by zero.
    if (count > 1)
        last_step_ = (last_step_ + 1 + step_choice_() % (count - 1)) % count;
    play_clip_once(*this, footstep_sounds[last_step_],
                   stance_ == Stance::Crouched ? kCrouchedStepVolume : 1.0f);
}

void FPSWalker::play_landing(float fall) {
    if (fall < kLandingFall)
        return;
    // A fall of 1 m plays at 0.2 + 0.32 = 0.52.
    play_clip_once(*this, land_sound,
                   std::clamp(kLandingVolumeBase + fall * kLandingVolumePerMetre, 0.0f, 1.0f));
}

// At most one key acts per frame: crouch before prone before jump.
void FPSWalker::handle_stance(const InputControl* input) {
    if (input == nullptr)
        return;
    if (input->crouch_press) {
        try_stance(stance_ == Stance::Crouched ? Stance::Standing : Stance::Crouched);
    } else if (input->prone_press) {
        // Leaving prone tries to stand, then settles for a crouch under a low ceiling.
        if (stance_ != Stance::Prone)
            try_stance(Stance::Prone);
        else if (!try_stance(Stance::Standing))
            try_stance(Stance::Crouched);
    } else if (input->jump_press && stance_ != Stance::Standing) {
        try_stance(Stance::Standing);
    }
}

// Changes the capsule, stance_ and both flags together or not at all. Only growing needs a
// headroom check.
bool FPSWalker::try_stance(Stance stance) {
    engine::CharacterController* cc = controller_.get();
    const float height = stance_height(stance);
    if (cc == nullptr || (height > cc->height && !has_headroom(height)))
        return false;
    cc->set_height(height);
    stance_ = stance;
    crouched = stance == Stance::Crouched;
    prone = stance == Stance::Prone;
    return true;
}

bool FPSWalker::has_headroom(float height) const {
    const engine::CharacterController* cc = controller_.get();
    auto* physics = engine().system<engine::PhysicsSystem>();
    if (cc == nullptr || physics == nullptr)
        return true;
    const engine::Transform& body = transform();
    const float radius = cc->radius;
    // Finds the capsule's lower end, then the centre of its top sphere, and sweeps that up by the
    // height to be gained. Going from 1.0 to 1.8 with radius 0.3, the sphere starts 0.7 above the
    // lower end and travels 0.8. The slightly smaller radius keeps walls brushing the sides from
    // counting.
    const glm::vec3 bottom = body.transform_point(cc->center) - glm::vec3(0, cc->height * 0.5f, 0);
    const glm::vec3 top_sphere = bottom + glm::vec3(0, cc->height - radius, 0);
    const float rise = height - cc->height;
    for (const engine::RaycastHit& hit :
         physics->sphere_cast_all(top_sphere, radius * 0.95f, {0, 1, 0}, rise, headroom_mask)) {
        // The player's own colliders do not block standing up.
        if (hit.game_object != nullptr && !is_within(*hit.game_object, game_object()))
            return false;
    }
    return true;
}

float FPSWalker::stance_height(Stance stance) const {
    float height = standing_height;
    if (stance == Stance::Crouched)
        height = crouch_height;
    else if (stance == Stance::Prone)
        height = prone_height;
    // A capsule cannot be shorter than its two end spheres: with radius 0.4, a prone height of 0.5
    // becomes 0.81.
    if (auto* cc = controller_.get())
        height = std::max(height, 2.0f * cc->radius + 0.01f);
    return height;
}

// The order decides: stance outranks swimming, and sprinting comes before the zoom limit.
float FPSWalker::current_speed(const FPSPlayer* player) const {
    if (stance_ == Stance::Prone)
        return prone_speed;
    if (stance_ == Stance::Crouched)
        return crouch_speed;
    if (swimming)
        return swim_speed;
    if (sprint_active)
        return sprint_speed;
    if (player != nullptr && player->zoomed)
        return walk_speed;
    return run_speed;
}

void FPSWalker::update_lean(const InputControl* input, float dt) {
    float target = 0.0f;
    if (input != nullptr && grounded && !sprint_active && stance_ != Stance::Prone) {
        // Holding both keys cancels out to 0.
        target = (input->lean_right_hold ? 1.0f : 0.0f) - (input->lean_left_hold ? 1.0f : 0.0f);
    }
    // lean_amount runs from -1 (left) to 1 (right), so a lean_speed of 4 reaches a full lean in
    // 0.25 s.
    lean_amount = move_toward(lean_amount, target, lean_speed * dt);
    lean_pos = lean_amount * lean_distance;
    place_lean_objects();
}

// Positions are rebuilt from the rest points each time rather than nudged, so no error builds up.
void FPSWalker::place_lean_objects() {
    const engine::Transform& body = transform();
    const glm::vec3 side = body.right() * lean_pos;
    if (engine::GameObject* pivot = lean_pivot.get())
        pivot->transform().set_position(body.transform_point(pivot_rest_) + side);
    if (!collider_follows_pivot_) {
        if (engine::Collider* col = lean_collider.get())
            col->game_object().transform().set_position(body.transform_point(collider_rest_) +
                                                        side);
    }
}

// Measured from the body's origin: centre 0, height 1.8 and eye_below_top 0.1 give 0.8.
float FPSWalker::eye_target() const {
    const engine::CharacterController* cc = controller_.get();
    if (cc == nullptr)
        return standing_height * 0.5f - eye_below_top;
    return cc->center.get().y + cc->height * 0.5f - eye_below_top;
}

void FPSWalker::register_type(engine::TypeRegistry& types) {
    // Tuning values are listed, while state worked out each frame, such as grounded, eye_height
    // and lean_amount, is not.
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
        .field("headroom_mask", &FPSWalker::headroom_mask)
        .field("footstep_sounds", &FPSWalker::footstep_sounds)
        .field("walk_step_time", &FPSWalker::walk_step_time)
        .field("run_step_time", &FPSWalker::run_step_time)
        .field("jump_sound", &FPSWalker::jump_sound)
        .field("land_sound", &FPSWalker::land_sound);
}

}  // namespace kw::framework
