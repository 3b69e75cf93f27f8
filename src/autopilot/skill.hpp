#pragma once

#include <optional>
#include <string_view>

namespace kw::autopilot {

enum class Skill { Novice, Average, Expert };
enum class Stance { Standing, Crouched, Prone };

// How a player of one skill sees, aims and looks for soldiers. The expert is the sharpest hand
// the bot has; the others are slower to notice, turn, settle and decide, and miss more.
struct SkillProfile {
    std::string_view name;
    // Game seconds from a soldier coming into view, or a hit, to the hand starting to move.
    double reaction = 0.0;
    // Top turning speeds of the hand, degrees per second: from the hip and through a scope.
    float hip_turn = 0.0f;
    float scope_turn = 0.0f;
    // A long turn first overshoots by this share of itself (half to one and a half of it, at
    // random), then the hand corrects back onto the target.
    float overshoot = 0.0f;
    // Seconds the crosshair must rest on the aimed part before the trigger is pulled.
    double settle = 0.0;
    // The crosshair counts as resting within this share of the aimed part's angular radius.
    float aim_share = 0.0f;
    // Where the hand comes to rest is off by this much (degrees, one standard deviation per
    // axis), drawn anew for each shot: the hand believes it is on target.
    float rest_error = 0.0f;
    // The chance to aim at the head when both head and chest show; the chest otherwise.
    float head_preference = 0.0f;
    // Looking around: degrees per second, and quiet seconds after a full turn before walking on.
    float sweep_turn = 0.0f;
    double walk_after = 0.0;
    // A medic kit is used once the health bar is below this share.
    float medic_below = 0.0f;
    // Hit from elsewhere while a soldier is in view, it leaves him to face the shooter (with
    // nobody in view every skill turns to the hit).
    bool leaves_target_for_hit = false;
    // How low it gets on the wave arena's open floor.
    Stance arena_stance = Stance::Standing;
};

const SkillProfile& profile_of(Skill skill);

// "novice", "average" or "expert".
std::optional<Skill> parse_skill(std::string_view name);

}  // namespace kw::autopilot
