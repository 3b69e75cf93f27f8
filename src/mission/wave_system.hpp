#pragma once

#include <vector>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"

namespace kw::engine {
class GameObject;
class Text;
}  // namespace kw::engine

namespace kw::mission {

// The wave mode's controller (scene type "WaveSystem"), on an object that the mission set-up
// activates for the wave level. It spawns hunting soldiers in batches of four, one at each of the
// first four spawn points; wave n is cleared by 8 × n deaths, which the soldiers' death hook
// counts into counter_loop_Enemy and death_count of the running controller (the game flag
// instance). Every frame, also at time scale 0, it requests the wave achievements, shows its
// three counters, and starts the next wave or the next batch.
//
// The scene gives at least four soldier templates in `sol` (inactive scene objects: each copy
// is activated when spawned) and four spawn points in `pos`; with fewer it logs one line at
// start, shows the banner once and spawns nothing.
class WaveSystem : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    std::vector<ObjectRef> sol;  // soldier templates; each spawn picks one of the first four
    std::vector<ObjectRef> pos;  // spawn points; the first four are used
    ObjectRef Sol1;              // the soldier spawned last
    int counter_loop_Enemy = 0;  // soldiers of the current batch still alive
    int total_Enemy_Wave = 0;    // deaths that clear the current wave
    int death_count = 0;         // deaths counted in the current wave
    engine::Ref<engine::Text> totalenimy;   // shows total_Enemy_Wave
    engine::Ref<engine::Text> enimykilled;  // shows death_count
    int wave_Number = 0;                    // the current wave, from 1
    engine::Ref<engine::Text> WAveText;     // "Wave " + wave_Number
    ObjectRef Wtext;                        // the banner, shown for 5 s with each batch
    ObjectRef Scene;  // the arena's scenery, activated at start (the navigation mesh is rebuilt)

    // Spawns one batch of four hunting soldiers.
    void Gensol();
    // Hides the banner; scheduled 5 s after each batch.
    void DisableWaveText();

    // Registers the scene type "WaveSystem": its fields and methods by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void start() override;
    void update() override;

private:
    void request_achievements();
    // Tops up the reserve of every gun the player holds, as the arena's supply does with each
    // batch: without it no gun lasts past the fourth wave.
    void resupply();
    bool can_spawn_ = false;
    bool stalled_ = false;  // cannot spawn and has shown its one banner
};

}  // namespace kw::mission
