#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"

namespace kw::engine {
class Engine;
class GameObject;
class Transform;
}  // namespace kw::engine

namespace kw::framework {

class SoldierLink;

// The list of living soldiers (scene type "NPCRegistry", on the object named "NPC Manager")
// and the closest-target search that soldiers run while they watch or patrol.
class SoldierRegistry : public engine::Component {
public:
    // The soldiers' link components, in registration order. Destroyed ones read null.
    std::vector<engine::Ref<engine::Component>> soldiers;

    // Appends the soldier once; registering it again changes nothing.
    void register_soldier(SoldierLink& soldier);
    // Removes the soldier and any entries of destroyed soldiers.
    void unregister_soldier(SoldierLink& soldier);
    bool contains(SoldierLink& soldier) const;

    // Points the searcher's SoldierLink at the nearest hostile within `range` metres
    // (position to position) and returns that target's transform, or nullptr when nothing
    // changed. Hostile soldiers by faction: 1 → 2, 3; 2 → 1, 3; 3 → all but 3; others none.
    // A searcher of faction other than 1 takes the player's body instead when it is nearer
    // than the best soldier (or than `range`) and within the player-detection range: `range`,
    // × sneak_range_mod while the player crouches, × sneak_range_mod × 0.75 while prone, unless
    // the searcher has heard the player. The transform is valid for this frame only.
    engine::Transform* find_closest_target(engine::GameObject& searcher, float range, int faction);

    // The registry on the active object named "NPC Manager", or nullptr.
    static SoldierRegistry* find(const engine::Engine& engine);

    // Registers the scene type "NPCRegistry".
    static void register_type(engine::TypeRegistry& types);

private:
    // The SoldierLink of an entry of soldiers, remembered by the component's slot and generation:
    // every soldier searches the whole list once a second, and the cross-cast is most of it.
    struct Link {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
        SoldierLink* link = nullptr;
    };
    SoldierLink* link_at(std::size_t index);

    std::vector<Link> links_;
};

// True when faction `searcher` fights faction `other` (soldier against soldier).
bool factions_hostile(int searcher, int other);

}  // namespace kw::framework
