/*
 * Keeps the list of soldiers and picks the nearest enemy for one of them. find_closest_target()
 * goes through the list with link_at(), filters it with factions_hostile(), then weighs the best
 * soldier against the player and writes the winner into the searcher's own SoldierLink. The player
 * is not in the list and has a separate rule, with a range that depends on stance and hearing.
 */
#include "platform/framework/soldier_registry.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/framework/fps_walker.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/soldier_link.hpp"

namespace kw::framework {

// The relation is not symmetric: faction 3 fights faction 4, while 4 falls to the default and
// fights nobody.
bool factions_hostile(int searcher, int other) {
    switch (searcher) {
        case 1:
            return other == 2 || other == 3;
        case 2:
            return other == 1 || other == 3;
        case 3:
            return other != 3;
        default:
            return false;
    }
}

void SoldierRegistry::register_soldier(SoldierLink& soldier) {
    if (!contains(soldier))
        soldiers.emplace_back(&soldier.component());
}

void SoldierRegistry::unregister_soldier(SoldierLink& soldier) {
    engine::Component* target = &soldier.component();
    // Erasing moves later entries to lower indices while links_ stays as it is; the check in
    // link_at() notices the mismatch.
    std::erase_if(soldiers, [target](const engine::Ref<engine::Component>& r) {
        return r.get() == nullptr || r.get() == target;
    });
}

bool SoldierRegistry::contains(SoldierLink& soldier) const {
    const engine::Component* target = &soldier.component();
    return std::any_of(
        soldiers.begin(), soldiers.end(),
        [target](const engine::Ref<engine::Component>& r) { return r.get() == target; });
}

SoldierLink* SoldierRegistry::link_at(std::size_t index) {
    engine::Component* c = soldiers[index].get();
    if (c == nullptr)
        return nullptr;
    if (links_.size() < soldiers.size())
        links_.resize(soldiers.size());
    Link& memo = links_[index];
    // The memo belongs to an index, not to a soldier, so it counts only while slot and generation
    // match the component now there. If the first entry is removed, the second moves to index 0,
    // differs from the memo and is cast anew.
    if (memo.slot != c->slot() || memo.generation != c->generation())
        memo = {c->slot(), c->generation(), dynamic_cast<SoldierLink*>(c)};
    return memo.link;
}

SoldierRegistry* SoldierRegistry::find(const engine::Engine& engine) {
    engine::GameObject* manager = engine.find("NPC Manager");
    return manager != nullptr ? manager->get_component<SoldierRegistry>() : nullptr;
}

engine::Transform* SoldierRegistry::find_closest_target(engine::GameObject& searcher, float range,
                                                        int faction) {
    auto* self = searcher.get_component<SoldierLink>();
    if (self == nullptr)
        return nullptr;
    const glm::vec3 from = searcher.transform().position();

    // Sneaking shrinks how far the player is noticed, until the soldier has heard a shot.
    engine::GameObject* player = player_rig(engine()).body();
    FPSWalker* walker = player != nullptr ? player->get_component<FPSWalker>() : nullptr;
    float detection = range;
    // With a range of 40 and a modifier of 0.5, a crouching player is noticed within 20 metres and
    // a prone one within 15. Crouching is tested first and wins if both are set. Without a walker
    // the full range holds.
    if (!self->heard_player() && walker != nullptr) {
        if (walker->crouched)
            detection = range * self->sneak_range_mod();
        else if (walker->prone)
            detection = range * self->sneak_range_mod() * 0.75f;
    }

    SoldierLink* best = nullptr;
    // Starting at the range makes it the limit as well: a soldier at exactly that distance is not
    // taken, and of two equally near ones the earlier in the list stays.
    float best_distance = range;
    for (std::size_t i = 0; i < soldiers.size(); ++i) {
        SoldierLink* other = link_at(i);
        // Friends first: most of a squad's list is its own side.
        if (other == nullptr || other == self || !factions_hostile(faction, other->faction()))
            continue;
        engine::Component& c = other->component();
        if (!c.is_active_and_enabled() || c.is_destroying())
            continue;
        const float d = glm::distance(from, c.transform().position());
        if (d < best_distance) {
            best = other;
            best_distance = d;
        }
    }

    if (faction != 1 && player != nullptr) {
        const float d = glm::distance(from, player->transform().position());
        // Both limits must hold. With a detection range of 20 and the best soldier at 30, a player
        // at 25 is passed over for that soldier, while one at 15 is taken.
        if (d < detection && d < best_distance) {
            self->set_target(&player->transform());
            self->set_target_eye_height(walker != nullptr ? walker->aim_height() : 0.0f);
            // Clears a soldier from an earlier search, as the target is now the player.
            self->set_target_soldier(nullptr);
            return &player->transform();
        }
    }
    // Returns before any setter runs, so the searcher keeps the target it had.
    if (best == nullptr)
        return nullptr;
    engine::Transform& t = best->component().transform();
    self->set_target_soldier(best);
    self->set_target_eye_height(best->eye_height());
    self->set_target(&t);
    // The aim point follows the target's own up direction: an upright soldier at height 2 with an
    // eye height of 1.7 is aimed at 3.7.
    self->set_last_visible_target_position(t.position() + t.up() * best->eye_height());
    return &t;
}

void SoldierRegistry::register_type(engine::TypeRegistry& types) {
    // No fields are registered, so the list does not come from scene data.
    types.add<SoldierRegistry>("NPCRegistry");
}

}  // namespace kw::framework
