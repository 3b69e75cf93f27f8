#pragma once

#include <functional>
#include <set>
#include <string>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"

namespace kw::state {

// The player's hit points when unhurt: what a medic kit restores and medic boxes heal up to.
inline constexpr float kFullHealth = 100.0f;

// The process-wide game flags through which scenes and components talk. They outlive scene
// changes, never reach the progress store and start with these values in every process.
struct GameFlags {
    // Chosen level (state/levels.hpp): a mission or the wave mode.
    int levelnum = 0;
    // A mission was completed and the menu has not yet reacted.
    bool lvlcom = false;
    // Kills still required to complete the level.
    int deathcount = 0;
    // The last required kill happened.
    bool LC = false;
    // A soldier died while a body hit was pending.
    bool killed = false;
    // A head hit not yet handled.
    bool HeadShot = false;
    // A body hit not yet handled.
    bool BodyShot = false;
    // Head hits since the process started; never reset by the game.
    int NumberOFHeadShot = 0;
    // The player died.
    bool PD = false;
    // The player's hit points, copied every frame.
    float heelth = 0.0f;
    // Which reward a rewarded video was asked for; at most one is set.
    bool cash = false;
    bool gold = false;
    // The wave controller of the running wave mode (a WaveSystem); reads null once it is gone.
    engine::Ref<engine::Component> instance;
    // The ad manager of the process (an AdsManager).
    engine::Ref<engine::Component> _instance;
    // The services have not yet been started in this process.
    bool initializeOnce = true;
    // The controls the player has used ("move", "aim", "fire", "switch"), whose heads-up hints
    // are no longer shown. The desktop program keeps them in its settings between runs.
    std::set<std::string, std::less<>> learned_controls;
};

// The one set of flags of the process.
inline GameFlags flags;

// Returns every flag to the value a new process starts with (tests).
inline void reset_flags() {
    flags = GameFlags{};
}

}  // namespace kw::state
