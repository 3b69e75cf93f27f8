#pragma once

namespace kw::engine {
class ProgressStore;
}

namespace kw::mission {

// The difficulty a mission plays, from the stored "damage": Medium when nothing is stored; a
// number outside Easy..Hard (`store set` writes integers) held to the nearer end; a text, Medium.
struct Difficulty {
    double damage = 0.0;    // the value played
    bool adjusted = false;  // the stored value was out of range or no number
};
Difficulty stored_difficulty(const engine::ProgressStore& store);

// The factor on the soldiers' damage to the player: damage over Medium's, exactly 1 for Medium
// so that Medium plays bit for bit as damage unscaled.
float soldier_damage_scale(double damage);

}  // namespace kw::mission
