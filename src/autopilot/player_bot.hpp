#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/controls.hpp"
#include "autopilot/hand.hpp"
#include "autopilot/skill.hpp"
#include "platform/engine/core/handle.hpp"
#include "platform/engine/core/random.hpp"

namespace kw::engine {
class Engine;
class GameObject;
}  // namespace kw::engine

namespace kw::autopilot {

class Screen;
struct Eye;
struct Sighting;

// Plays a mission as a person at the keyboard and mouse would, through the input snapshot
// only. It reads what a player reads: the picture (soldiers in view and not behind walls, the
// panels and buttons on screen), the heads-up display (health, medic kits), and its own gun
// (the rounds in the clip and in reserve, whether it is reloading, whether it has a scope).
// It closes the briefing, takes a scoped rifle when it carries one, picks a visible soldier,
// turns onto him with a bounded turning speed, zooms, waits until the crosshair rests on the
// head (the chest when the head is covered), fires, reloads, looks around when nothing is in
// sight, walks to another spot when nothing shows for a while, and uses a medic kit when hurt.
// How quick, sure and thorough it is comes from its skill profile. The same seed plays the
// same game.
class PlayerBot {
public:
    explicit PlayerBot(std::uint64_t seed, Skill skill = Skill::Expert);

    // Fills this frame's input; call before each frame of a mission scene.
    void drive(engine::Engine& engine, const Screen& screen);
    // Lets go of every key and button and forgets the scene (a new one is coming).
    void reset(engine::Engine& engine);

private:
    enum class Mode { Look, Engage, Walk };

    // What a frame of play reads before it decides: clocks, eye, player and gun.
    struct Moment;

    bool press_panels(engine::Engine& engine, const Screen& screen);
    Moment moment(engine::Engine& engine, engine::GameObject& body, const Eye& eye) const;
    // One frame of play: the medic kit, the gun, then one mode: engage the soldier in view,
    // recall where the lost one was last seen, or walk on / look around when nothing shows.
    void play(engine::Engine& engine, const Screen& screen, engine::GameObject& body);
    // Switches to the right gun or reloads an empty clip; true when that is this frame's move.
    bool ready_gun(engine::Engine& engine, const Moment& m);
    // The soldier already targeted while still in view, else the one the least turn away
    // (the target then changes); nullptr when none is in view.
    const Sighting* choose_target(const std::vector<Sighting>& seen, const Moment& m);
    // Turns onto the target, zooms when close, fires once the crosshair rests on it.
    void engage(engine::Engine& engine, const Moment& m, const Sighting& target);
    // Where the hand means to put the crosshair on the target: the head or the chest as the
    // profile prefers and the line allows, off by the overshoot and the error of its rest.
    glm::vec3 aim_point(engine::Engine& engine, const Moment& m, const Sighting& target,
                        bool& head);
    // A new error of the hand's rest, for the next shot.
    void draw_rest_error();
    // Turns toward where the lost target was last seen, for a while unless he fell; false
    // when that is over.
    bool recall_last_sighting(engine::Engine& engine, const Moment& m);
    // Nothing in sight: lowers the scope, ends an engagement, fills a half-empty clip.
    void stand_down(engine::Engine& engine, const Moment& m);
    // Walks toward the destination, or sets out for the next vantage point after a quiet full
    // turn; false when not walking.
    bool walk_on(engine::Engine& engine, const Moment& m);
    // Turns steadily, a new height at each full turn.
    void look_around(engine::Engine& engine, const Moment& m);
    // One step of the walk; back to looking around on arrival, when stuck or after a while.
    void walk(engine::Engine& engine, const Moment& m);
    // Now and then: the wave counter, the hurt arrow (a new hit marks where it came from) and
    // the health bar, using a medic kit when hurt.
    void glance_at_hud(engine::Engine& engine, const Screen& screen, const Moment& m);
    // In the arena, goes down to the profile's stance; true when that is this frame's move.
    bool take_arena_stance(engine::Engine& engine, const Moment& m);
    // A hit came lately from well off the target in view (or with none in view), and the bot
    // is not about to fire.
    bool shot_at_from_elsewhere(const Moment& m, const Sighting* target) const;
    // Turns toward where the last hit came from; false once facing it or after a while.
    bool face_threat(engine::Engine& engine, const Moment& m);
    void turn_toward(engine::Engine& engine, glm::vec3 forward, Angles wanted, float dt,
                     float degrees_per_unit, float max_speed, Angles drift = {});

    Skill skill_;
    const SkillProfile* profile_;
    engine::Random random_;
    // The skill's own chances, so that they leave the hand's and the walk's numbers as they are.
    engine::Random skill_random_;
    Hand hand_;
    Controls controls_;
    Mode mode_ = Mode::Look;

    // Real seconds the briefing (or another panel) has been up before the bot presses it.
    double panel_seen_ = -1.0;
    double last_glance_ = -10.0;
    double last_switch_ = -10.0;
    double last_shot_ = -10.0;
    double last_hud_ = -10.0;
    double next_medic_ = 0.0;
    double last_reload_ = -10.0;
    int switches_ = 0;
    bool skip_scope_ = false;  // no scoped rifle with rounds: the other gun will do

    engine::Ref<engine::GameObject> target_;
    glm::vec3 last_seen_{0.0f};
    // Where the target was seen from the eye last frame, to follow it as it moves.
    std::optional<Angles> last_bearing_;
    double last_seen_time_ = -100.0;
    // Seconds the crosshair has rested on the aimed part.
    double steady_for_ = 0.0;
    // The target came into view at this game time; the hand moves once the reaction is over.
    double noticed_at_ = 0.0;
    bool reacted_ = false;
    bool wants_head_ = true;
    // Degrees the hand is off the aimed part: a turn's overshoot, until corrected, and the
    // error its rest will have.
    Angles overshoot_;
    Angles rest_error_;

    // Looking around: degrees turned since the last sighting, and the height of this sweep.
    float swept_ = 0.0f;
    int sweep_height_ = 0;
    double nothing_since_ = 0.0;

    // In the wave mode's arena (its counter shows).
    bool arena_ = false;
    double last_stance_ = -10.0;
    // Where the last hit came from, while it is to be faced, and when it came.
    std::optional<Angles> threat_;
    double hurt_at_ = -100.0;
    float arrow_alpha_ = 0.0f;

    std::vector<glm::vec3> visited_;
    glm::vec3 destination_{0.0f};
    double walk_started_ = 0.0;
    double progress_time_ = 0.0;
    float best_distance_ = 0.0f;
};

}  // namespace kw::autopilot
