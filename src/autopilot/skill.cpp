/*
 * Holds the fixed tuning of the three skills and the two ways to reach it: profile_of by enum
 * value, and parse_skill by name, which itself goes through profile_of. The profiles are
 * constants, so references to them stay valid for the whole run and nothing needs setting up
 * first.
 */
#include "autopilot/skill.hpp"

namespace kw::autopilot {
namespace {

// The expert turns at once, settles in three frames of 1/60 s and never misjudges its rest;
// the figures of the other two come from how people new to a mouse and regular players play.
constexpr SkillProfile kNovice{.name = "novice",
                               .reaction = 0.6,
                               .hip_turn = 140.0f,
                               .scope_turn = 30.0f,
                               .overshoot = 0.18f,
                               .settle = 0.45,
                               .aim_share = 1.4f,
                               .rest_error = 0.16f,
                               .head_preference = 0.3f,
                               .sweep_turn = 45.0f,
                               .walk_after = 12.0,
                               .medic_below = 0.25f,
                               .leaves_target_for_hit = false,
                               .arena_stance = Stance::Standing};
// Designated initialisers must follow the field order of SkillProfile, and a field left out would
// silently take its default there, mostly zero. At top speed a 90 degree turn from the hip takes
// about 0.41 s here, against 0.64 s for the novice and 0.3 s for the expert.
constexpr SkillProfile kAverage{.name = "average",
                                .reaction = 0.35,
                                .hip_turn = 220.0f,
                                .scope_turn = 45.0f,
                                .overshoot = 0.1f,
                                .settle = 0.22,
                                .aim_share = 1.0f,
                                .rest_error = 0.07f,
                                .head_preference = 0.65f,
                                .sweep_turn = 60.0f,
                                .walk_after = 9.0,
                                .medic_below = 0.35f,
                                .leaves_target_for_hit = true,
                                .arena_stance = Stance::Crouched};
// An aim_share below 1 asks for the crosshair to be well inside the aimed part, while the novice's
// 1.4 also accepts a little outside it.
constexpr SkillProfile kExpert{.name = "expert",
                               .reaction = 0.0,
                               .hip_turn = 300.0f,
                               .scope_turn = 60.0f,
                               .overshoot = 0.0f,
                               .settle = 3.0 / 60.0,
                               .aim_share = 0.7f,
                               .rest_error = 0.0f,
                               .head_preference = 1.0f,
                               .sweep_turn = 75.0f,
                               .walk_after = 6.0,
                               .medic_below = 0.4f,
                               .leaves_target_for_hit = true,
                               .arena_stance = Stance::Prone};

}  // namespace

const SkillProfile& profile_of(Skill skill) {
    switch (skill) {
        case Skill::Novice:
            return kNovice;
        case Skill::Average:
            return kAverage;
        case Skill::Expert:
            // Expert leaves the switch for the return below, which also gives every path a valid
            // reference, even for a value outside the enum.
            break;
    }
    return kExpert;
}

// Compares with the names stored in the profiles, so the accepted words cannot drift from them.
// The match is exact: "expert" is found, "Expert" gives nothing. A new skill must be added to this
// list as well as to the switch.
std::optional<Skill> parse_skill(std::string_view name) {
    for (const Skill skill : {Skill::Novice, Skill::Average, Skill::Expert}) {
        if (profile_of(skill).name == name)
            return skill;
    }
    return std::nullopt;
}

}  // namespace kw::autopilot
