#include <gtest/gtest.h>

#include <vector>

#include "combat_fixtures.hpp"
#include "platform/framework/rig_links.hpp"
#include "platform/framework/weapon_behavior.hpp"
#include "platform/framework/weapon_pickup.hpp"

namespace kw::framework::testing {
namespace {

// An inventory that records what the pick-up asks of it.
class TestInventory : public engine::Component, public WeaponInventory {
public:
    std::vector<engine::Ref<engine::GameObject>> order;
    int current = 0;
    int max = 2;
    int total = 0;
    std::vector<int> selected;
    std::vector<int> dropped;

    // The index is not checked, so it has to name an existing slot whose object carries a weapon.
    WeaponBehavior* slot(int i) const {
        return order[static_cast<std::size_t>(i)]->get_component<WeaponBehavior>();
    }

    // A coroutine because the interface wants a routine; it never waits, so the change of weapon
    // is complete in one step.
    engine::Routine select_weapon(int index) override {
        selected.push_back(index);
        current = index;
        co_return;
    }
    // The total is stored and not worked out on demand, so a test that changes ownership by hand
    // has to call this before the pick-up reads it. Slot 0 is left out of the count.
    void update_total_weapons() override {
        total = 0;
        for (int i = 1; i < static_cast<int>(order.size()); ++i)
            total += (slot(i)->have_weapon && slot(i)->adds_to_total_weaps) ? 1 : 0;
    }
    void drop_weapon(int index) override {
        dropped.push_back(index);
        // Ownership goes before the recount, so that the freed place shows in the total.
        slot(index)->have_weapon = false;
        update_total_weapons();
    }
    bool switching() const override { return false; }
    WeaponBehavior* current_weapon() const override { return slot(current); }
    int total_weapons() const override { return total; }
    int max_weapons() const override { return max; }
    const std::vector<engine::Ref<engine::GameObject>>& weapon_order() const override {
        return order;
    }
    void set_water_muzzle_flash_color(glm::vec4) override {}
    void set_sprint_switch_time(float) override {}
    engine::Ref<engine::GameObject> ammo_gui_instance() const override { return {}; }
    engine::Component& component() override { return *this; }
};

class PickupTest : public CombatScene {
protected:
    void SetUp() override {
        body = &player().game_object();
        inventory = &engine.create_object("Weapons").add_component<TestInventory>();
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& w = engine.create_object("Slot" + std::to_string(i));
            auto& weapon = w.add_component<WeaponBehavior>();
            weapon.weapon_number = i;  // as the inventory numbers its slots at start
            weapon.ammo = 0;
            weapon.max_ammo = 50;
            inventory->order.emplace_back(&w);
        }
        // The start for each test: one weapon owned and in hand, one of two places used.
        inventory->slot(1)->have_weapon = true;
        inventory->current = 1;
        inventory->update_total_weapons();
        pickup = &box("Pickup", {0, 1, 0}, {2, 2, 2});
        // A trigger reports the overlap without blocking the player who walks into it.
        pickup->is_trigger = true;
        auto& p = pickup->game_object().add_component<WeaponPickup>();
        p.weapon_number = 2;
        p.ammo = 30;
    }
    WeaponPickup& giver() { return *pickup->get_component<WeaponPickup>(); }

    engine::GameObject* body = nullptr;
    TestInventory* inventory = nullptr;
    engine::BoxCollider* pickup = nullptr;
};

TEST_F(PickupTest, NewWeaponIsOwnedCountedAndSelected) {
    ASSERT_TRUE(giver().give_weapon());
    EXPECT_TRUE(inventory->slot(2)->have_weapon);
    EXPECT_EQ(inventory->slot(2)->ammo, 30);
    EXPECT_EQ(inventory->total, 2);
    EXPECT_EQ(inventory->selected, std::vector<int>{2});
    EXPECT_TRUE(inventory->dropped.empty());
}

TEST_F(PickupTest, OwnedWeaponTakesAmmunitionUpToItsLimitOnly) {
    inventory->slot(2)->have_weapon = true;
    inventory->slot(2)->ammo = 40;
    ASSERT_TRUE(giver().give_weapon());
    // 40 + 30 would be 70, so the weapon's limit of 50 cuts it. Owning it already also means no
    // switch to it.
    EXPECT_EQ(inventory->slot(2)->ammo, 50);
    EXPECT_TRUE(inventory->selected.empty());
}

TEST_F(PickupTest, FullInventoryDropsTheDroppableWeaponInHandFirst) {
    inventory->slot(3)->have_weapon = true;
    inventory->update_total_weapons();  // 2 of 2
    ASSERT_TRUE(giver().give_weapon());
    EXPECT_EQ(inventory->dropped, std::vector<int>{1});
    EXPECT_EQ(inventory->selected, std::vector<int>{2});

    // The inventory is full again, now with a weapon in hand that may not be dropped. The pick-up
    // still succeeds, and the list of drops keeps its one earlier entry.
    inventory->slot(3)->droppable = false;
    inventory->current = 3;
    giver().weapon_number = 1;
    ASSERT_TRUE(giver().give_weapon());
    EXPECT_EQ(inventory->dropped, std::vector<int>{1}) << "a weapon that cannot be dropped stays";
}

TEST_F(PickupTest, PlayerEnteringTheTriggerPicksUpAndRemovesIt) {
    engine::Ref<engine::GameObject> item = &pickup->game_object();
    body->add_component<engine::Rigidbody>().is_kinematic = true;
    // The trigger box reaches from -1 to 1 along z, so the player starts well outside it and the
    // later move is a true entry.
    body->transform().set_position({0, 0, -5});
    run(2);
    EXPECT_FALSE(inventory->slot(2)->have_weapon);
    body->transform().set_position({0, 0, 0});
    run(3);
    EXPECT_TRUE(inventory->slot(2)->have_weapon);
    // The reference turns empty once its object is destroyed, so it can be tested after the
    // pick-up has gone.
    EXPECT_FALSE(item);
}

}  // namespace
}  // namespace kw::framework::testing
