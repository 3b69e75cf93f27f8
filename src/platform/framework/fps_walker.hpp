#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"

namespace kw::engine {
class CharacterController;
class Collider;
class GameObject;
}  // namespace kw::engine

namespace kw::framework {

class InputControl;
class FPSPlayer;

// The player's movement (scene type "FPSWalker"), on the player's body next to a
// CharacterController, the InputControl and the FPSPlayer. Moves the body in update() by the
// frame's game time: walk, run, sprint, crouch, prone, jump, gravity, swimming and leaning.
//
// The body's origin is the centre of the standing capsule (give the controller center
// (0, 0, 0)); crouch and prone shrink the capsule towards its bottom, and eye_height follows
// the capsule's top so that the camera sinks with it.
//
// Speeds: prone_speed when prone, crouch_speed when crouched, swim_speed while swimming,
// sprint_speed while sprinting, walk_speed while the player is zoomed, run_speed otherwise.
// Crouch (C) and prone (Z) toggle; jump while crouched or prone stands up first. Standing up
// needs headroom, tested with a sphere cast above the capsule.
class FPSWalker : public engine::Component {
public:
    // State, updated every frame.
    bool grounded = false;       // standing on walkable ground after the last move
    bool sprint_active = false;  // sprint held, moving forward, on the ground, standing, not zoomed
    bool can_run = false;     // sprinting and actually moving at least walk_speed: weapon lowered
    bool prone_move = false;  // prone and crawling
    bool crouched = false;
    bool prone = false;
    bool jumping = false;           // from the jump until the next landing
    bool swimming = false;          // set by a WaterZone
    float falling_distance = 0.0f;  // metres fallen from the highest point since last grounded
    float forward_input = 0.0f;     // copied from the input, -1..1
    float sideways_input = 0.0f;    // copied from the input, -1..1
    float lean_amount = 0.0f;       // -1 (left) .. 1 (right), 0 upright
    float lean_pos = 0.0f;          // sideways lean offset, metres (lean_amount × lean_distance)
    float eye_height = 0.0f;        // camera height above the body's origin, metres

    // Set by the game.
    bool holding_object = false;  // carrying something: no sprint, no weapon switch
    bool hide_weapon = false;     // weapon put away: no switch

    // Objects.
    engine::Ref<engine::GameObject> main_object;  // the body's parent when attached normally
    engine::Ref<engine::GameObject> lean_pivot;   // moved sideways by lean_pos
    engine::Ref<engine::Collider> lean_collider;  // moved with the pivot

    // Tuning, metres and seconds.
    float walk_speed = 2.5f;
    float run_speed = 4.5f;
    float sprint_speed = 7.0f;
    float crouch_speed = 2.0f;
    float prone_speed = 1.0f;
    float swim_speed = 3.0f;
    float jump_speed = 5.0f;  // upward speed at take-off, m/s
    float gravity = 9.81f;    // m/s²; a tenth of it while swimming
    float standing_height = 2.0f;
    float crouch_height = 1.4f;
    float prone_height = 1.0f;  // held at 2 × the controller's radius or more
    float lean_distance = 0.5f;
    float lean_speed = 4.0f;                    // lean_amount per second
    float eye_below_top = 0.25f;                // camera rests this far below the capsule's top
    float stance_speed = 3.0f;                  // eye_height change, m/s
    std::uint32_t headroom_mask = 0xFFFFFFFFu;  // layers that block standing up

    // Sounds, clip names played on the body's audio source; empty: silent.
    std::vector<std::string> footstep_sounds;  // one per step, never the same twice running
    float walk_step_time = 0.55f;              // seconds between steps at walk_speed and slower
    float run_step_time = 0.36f;               // at run_speed; sprinting steps come faster still
    std::string jump_sound;
    std::string land_sound;  // after a jump or a fall of 0.3 m or more, louder the longer the fall

    // Height of the body capsule now, metres.
    float capsule_height() const;
    // How far above the body's origin a shot at the chest aims, in the stance taken now: a
    // quarter of the capsule above its centre.
    float aim_height() const;
    // Velocity of the last move, m/s (zero before the first move).
    glm::vec3 velocity() const;
    // Length of the horizontal part of velocity(), m/s.
    float horizontal_speed() const;

    // Registers the scene type "FPSWalker": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void start() override;
    void update() override;

private:
    enum class Stance { Standing, Crouched, Prone };

    void handle_stance(const InputControl* input);
    bool try_stance(Stance stance);
    bool has_headroom(float height) const;
    float stance_height(Stance stance) const;
    float current_speed(const FPSPlayer* player) const;
    void update_lean(const InputControl* input, float dt);
    void play_steps(float dt);
    void play_landing(float fall);
    void place_lean_objects();
    float eye_target() const;

    engine::Ref<engine::CharacterController> controller_;
    engine::Ref<InputControl> input_;
    engine::Ref<FPSPlayer> player_;
    Stance stance_ = Stance::Standing;
    float vertical_speed_ = 0.0f;
    float air_top_ = 0.0f;
    glm::vec3 pivot_rest_{0.0f};     // the pivot's place in the body's frame, upright
    glm::vec3 collider_rest_{0.0f};  // the same for the lean collider's object
    bool collider_follows_pivot_ = true;
    float step_clock_ = 0.0f;  // seconds since the last footstep
    std::size_t last_step_ = 0;
    // The steps' own choice, so that sound never draws on the game's random numbers.
    std::minstd_rand step_choice_{1u};
};

}  // namespace kw::framework
