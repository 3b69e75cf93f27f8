/*
 * Plays shots, deaths, medic kits and medic boxes in the CombatScene fixture and checks what they
 * leave in the shared state::flags, the store, the clock and the screen. A first frame starts the
 * components, so starting hit points and ranges are set before it; shots and damage follow, and
 * further frames let deaths and screen values catch up. The loops that fire shots reset the flags
 * for each case and empty the scene after it, because soldiers left over would still stand in the
 * line of fire.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "combat_scene.hpp"
#include "state/keys.hpp"

namespace kw::mission::testing {
namespace {

using state::flags;

// A head hit costs 400 here: 500 falls to 100, while 100 stops at 0 instead of going negative. The
// count goes by heads, not by shots, so a single fire() through two soldiers gives 2, and a
// soldier already at 0 still adds 1.
TEST_F(CombatScene, HeadHitsRaiseTheFlagAndCountEveryHeadWhateverTheDamageDoes) {
    struct Case {
        const char* name;
        std::vector<float> hit_points;  // soldiers 3 m apart along the shot
        bool dying_first;               // the first soldier is at 0, its death not yet run
        int heads;
        std::vector<float> after;
    };
    const Case cases[] = {
        {"a head hit that leaves the soldier alive", {500.0f}, false, 1, {100.0f}},
        {"one shot through two heads", {500.0f, 100.0f}, false, 2, {100.0f, 0.0f}},
        {"a soldier already at 0", {100.0f}, true, 1, {0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so a flag or head count left by the case before would
        // falsify the checks below.
        state::reset_flags();
        std::vector<framework::CharacterDamage*> soldiers;
        for (std::size_t i = 0; i < c.hit_points.size(); ++i) {
            soldiers.push_back(&soldier("S", {0.0f, 0.0f, 3.0f * static_cast<float>(i)}));
            soldiers.back()->hit_points = c.hit_points[i];
        }
        framework::WeaponBehavior& weapon = gun(kHeadHeight);
        // Starts the components. The lethal damage of the dying case has to come after this frame
        // and before the next one, since the death routine runs in a frame; that leaves a soldier
        // at 0 that can still be hit.
        frames(1);
        if (c.dying_first)
            soldiers[0]->apply_damage(1000.0f, {0, 0, 1}, {}, nullptr, true);
        // Opened only now, so that the count of "HeadShot" lines covers the shot and nothing from
        // the set-up.
        engine::LogCapture log;
        weapon.fire();
        EXPECT_TRUE(flags.HeadShot);
        EXPECT_FALSE(flags.BodyShot) << "a head collider carries no damage of its own";
        EXPECT_EQ(flags.NumberOFHeadShot, c.heads);
        EXPECT_EQ(log.count("HeadShot"), c.heads);
        for (std::size_t i = 0; i < c.after.size(); ++i)
            EXPECT_FLOAT_EQ(soldiers[i]->hit_points, c.after[i]) << "soldier " << i;
        frames(2);
        for (engine::GameObject* o : game.roots())
            game.destroy(*o);
        frames(1);
        // The fixture's kill camera was a root object and went with the others, so the pointer
        // needs a new object before the next case uses it.
        kill_camera = &game.create_object("KillCamera");
        kill_camera->set_active(false);
    }
}

TEST_F(CombatScene, ABodyHitRaisesTheBodyFlagAndTheHealthBarFollowsTheHitPoints) {
    framework::CharacterDamage& target = soldier("S", {0, 0, 0});
    // Must precede the first frame, in which the health bar takes its maximum. One body hit costs
    // 20, so the bar ends at 230 of 250, and the maximum must not follow the hit points down.
    target.hit_points = 250.0f;
    framework::WeaponBehavior& weapon = gun(kBodyHeight);
    frames(1);
    auto* bar = target.get_component<SoldierCombat>()->HealthBar.get();
    EXPECT_FLOAT_EQ(bar->max_value, 250.0f) << "the maximum is taken at start";
    weapon.fire();
    EXPECT_TRUE(flags.BodyShot);
    EXPECT_FALSE(flags.HeadShot);
    EXPECT_EQ(flags.NumberOFHeadShot, 0);
    frames(1);
    EXPECT_FLOAT_EQ(bar->value, 230.0f);
    EXPECT_FLOAT_EQ(bar->max_value, 250.0f);
}

// What counts is whether BodyShot is still set when the death routine runs, not which hit was
// lethal. In the third case the head hit kills, yet the body flag raised before it makes killed
// true; in the fourth the flag is cleared in between and killed stays false.
TEST_F(CombatScene, AKillRaisesKilledOnlyWhileABodyHitIsPending) {
    struct Case {
        const char* name;
        std::function<void(framework::WeaponBehavior& body, framework::WeaponBehavior& head)> shots;
        bool killed;
    };
    const Case cases[] = {
        {"body hits alone",
         [](auto& body, auto&) {
             // Five hits at 20 each make 100 damage, enough to kill the soldier without a head
             // hit.
             for (int i = 0; i < 5; ++i)
                 body.fire();
         },
         true},
        {"a head hit alone", [](auto&, auto& head) { head.fire(); }, false},
        {"a body hit, then a head hit",
         [](auto& body, auto& head) {
             body.fire();
             head.fire();
         },
         true},
        {"a body hit handled by a head hit in between",
         [](auto& body, auto& head) {
             body.fire();
             flags.BodyShot = false;  // the controller's headshot step clears it
             head.fire();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state::reset_flags();
        // With five kills to go, one death leaves 4, so the slow motion of the last required kill
        // stays out of this test.
        flags.deathcount = 5;
        framework::CharacterDamage& target = soldier("S", {0, 0, 0});
        target.remove_body = false;  // kept, to look at its tag
        framework::WeaponBehavior& body = gun(kBodyHeight);
        framework::WeaponBehavior& head = gun(kHeadHeight, -12.0f);
        frames(1);
        c.shots(body, head);
        engine::GameObject* object = &target.game_object();
        frames(1);  // the death routine
        EXPECT_EQ(flags.killed, c.killed);
        EXPECT_EQ(object->tag(), "Finish");
        EXPECT_EQ(flags.deathcount, 4);
        frames(1);
        for (engine::GameObject* o : game.roots())
            game.destroy(*o);
        frames(1);
        kill_camera = &game.create_object("KillCamera");
        kill_camera->set_active(false);
    }
}

// The tag decides what an alarm does. A body hit leaves listenRange at 30 and raises the other
// two, with a shootRange of 350 for "Killed" but 2000 for "Guard"; a death raises all three to
// 2000. "Finish", the tag the death routine gives, keeps a soldier out of both.
TEST_F(CombatScene, AlarmsRaiseTheLivingSoldiersRangesForGood) {
    // High enough that the victim's death does not bring the count to 0, which would slow time
    // during the two seconds run below.
    flags.deathcount = 10;
    soldiers::AI& killed = soldier_with_agent("Commando", {0, 0, 0}, "Killed");
    soldiers::AI& guard = soldier_with_agent("Sentry", {20, 0, 0}, "Guard");
    soldiers::AI& fallen = soldier_with_agent("Fallen", {-20, 0, 0}, "Finish");
    soldiers::AI& victim = soldier_with_agent("Victim", {40, 0, 0}, "Guard");
    for (soldiers::AI* ai : {&killed, &guard, &fallen, &victim}) {
        ai->listenRange = 30.0f;
        ai->shootRange = 15.0f;
        ai->attackRange = 30.0f;
    }
    // The commando stands at the origin, in the line of the shot; the others are at least 20 to
    // the side and are reached by the alarm only.
    framework::WeaponBehavior& weapon = gun(kBodyHeight);
    frames(1);
    weapon.fire();  // a body hit on the commando
    struct Ranges {
        float listen, shoot, attack;
    };
    const auto expect = [](const soldiers::AI& ai, Ranges r, const char* who) {
        EXPECT_FLOAT_EQ(ai.listenRange, r.listen) << who;
        EXPECT_FLOAT_EQ(ai.shootRange, r.shoot) << who;
        EXPECT_FLOAT_EQ(ai.attackRange, r.attack) << who;
    };
    expect(killed, {30, 350, 1500}, "body hit: Killed");
    expect(guard, {30, 2000, 1500}, "body hit: Guard");
    expect(fallen, {30, 15, 30}, "body hit: a dead soldier");

    // Damaged directly, so the second alarm comes from a death without another shot being fired.
    victim.get_component<framework::CharacterDamage>()->apply_damage(500.0f, {0, 0, 1}, {}, nullptr,
                                                                     true);
    frames(1);
    expect(killed, {2000, 2000, 2000}, "death: Killed");
    expect(guard, {2000, 2000, 2000}, "death: Guard");
    expect(fallen, {30, 15, 30}, "death: a dead soldier");
    seconds(2.0);
    expect(killed, {2000, 2000, 2000}, "later");
}

// The count going from 1 to 0 is the trigger. The second kill takes it from 0 to -1 and must
// change nothing but the count.
TEST_F(CombatScene, TheLastRequiredKillSlowsTimeAndMovesTheKillCameraToTheMarkerOnce) {
    flags.levelnum = 3;
    flags.deathcount = 1;
    framework::CharacterDamage& last = soldier("Last", {5, 0, 0});
    framework::CharacterDamage& extra = soldier("Extra", {-5, 0, 0});
    frames(30);
    const engine::Transform& marker = *last.transform().child(1);
    // Position and rotation are copied before the kill, so the comparison does not depend on what
    // the death does to the soldier that owns the marker.
    const glm::vec3 where = marker.position();
    const glm::quat turn = marker.rotation();
    last.apply_damage(100.0f, {0, 0, 1}, {}, nullptr, true);
    frames(1);
    EXPECT_EQ(flags.deathcount, 0);
    EXPECT_TRUE(flags.LC);
    // With a smooth delta of 1/60 s the scale is 0.2 / 60, about 0.0033: almost a standstill, but
    // never 0, as the next check demands.
    EXPECT_NEAR(game.time().time_scale, 0.2f * game.time().smooth_delta_time, 1e-7f);
    EXPECT_GT(game.time().time_scale, 0.0f);
    EXPECT_TRUE(kill_camera->active_self());
    EXPECT_NEAR(glm::distance(kill_camera->transform().position(), where), 0.0f, 1e-4f);
    // A quaternion and its negative describe the same rotation, hence the absolute value of the
    // dot product.
    EXPECT_NEAR(std::abs(glm::dot(kill_camera->transform().rotation(), turn)), 1.0f, 1e-5f);

    // One more than required: counted below 0, no second LC, no new slow motion.
    flags.LC = false;
    // Put back by hand like the flag above; otherwise a second trigger could not be told from what
    // the first one left.
    game.set_time_scale(1.0f);
    extra.apply_damage(100.0f, {0, 0, 1}, {}, nullptr, true);
    frames(1);
    EXPECT_EQ(flags.deathcount, -1);
    EXPECT_FALSE(flags.LC);
    EXPECT_EQ(game.time().time_scale, 1.0f);
}

TEST_F(CombatScene, WaveModeKillsNeverStartTheKillCamera) {
    flags.levelnum = 22;
    // The count the set-up gives level 22. One kill leaves 99999, far from the 0 that starts the
    // kill camera.
    flags.deathcount = 100000;
    framework::CharacterDamage& s = soldier("S", {0, 0, 0});
    frames(1);
    s.apply_damage(100.0f, {0, 0, 1}, {}, nullptr, true);
    frames(1);
    EXPECT_EQ(flags.deathcount, 99999);
    EXPECT_FALSE(flags.LC);
    EXPECT_FALSE(kill_camera->active_self());
    EXPECT_EQ(game.time().time_scale, 1.0f);
}

// A kit brings 30 up to 100, while a box adds 20 and stops at 100: 50 becomes 70 and 90 becomes
// 100. A box leaves the number of kits alone, and a refused kit is not taken from the store.
TEST_F(CombatScene, MedicKitsAndBoxesHealToTheirLimits) {
    enum class Use { Button, Key, KeyWithButtonHidden, Box };
    struct Case {
        const char* name;
        float hit_points;
        int kits;
        Use use;
        float after;
        int kits_after;
        const char* log;  // a line the use must write, or nullptr
        // Separate from the hit points: the dead player in the table has 0.5 left, so the refusal
        // has to come from this flag and not from a test for 0.
        bool dead = false;
    };
    const Case cases[] = {
        {"kit at 30", 30.0f, 1, Use::Button, 100.0f, 0, nullptr},
        {"kit with none left", 40.0f, 0, Use::Button, 40.0f, 0, "na na"},
        {"kit at full health is kept", 100.0f, 2, Use::Button, 100.0f, 2,
         "MedicClick: health is full; the kit is kept"},
        {"kit for a dead player is kept", 0.5f, 2, Use::Button, 0.5f, 2,
         "MedicClick: the player is dead; the kit is kept", true},
        {"medic key at 30", 30.0f, 2, Use::Key, 100.0f, 1, nullptr},
        {"medic key with the button off screen", 30.0f, 2, Use::KeyWithButtonHidden, 30.0f, 2,
         nullptr},
        {"box at 90", 90.0f, 0, Use::Box, 100.0f, 0, nullptr},
        {"box at 50", 50.0f, 2, Use::Box, 70.0f, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store owns the number of kits; PlayerCombat picks it up in a frame, which the check
        // on Medic confirms.
        store().set_int(state::keys::kMedic, c.kits);
        framework::FPSPlayer& p = player();
        PlayerCombat& combat = combat_of(p);
        frames(2);
        EXPECT_EQ(combat.Medic, c.kits);
        p.hit_points = c.hit_points;
        p.dead = c.dead;
        engine::LogCapture log;
        engine::GameObject* box = nullptr;
        switch (c.use) {
            case Use::Box:
                box = &game.create_object("Medic1");
                box->set_tag("MedicBox");
                box->transform().set_position(p.transform().position());
                box->add_component<engine::BoxCollider>().is_trigger = true;
                break;
            case Use::Button:
                combat.MedicClick();
                break;
            case Use::KeyWithButtonHidden:
                // The same key press follows through the fallthrough, but with the button inactive
                // it must neither heal nor use a kit.
                combat.MedicButton->set_active(false);
                [[fallthrough]];
            case Use::Key:
                game.input().press(engine::Key::H);
                break;
        }
        frames(2);
        // The input belongs to the game and outlives the case, so the key would otherwise still be
        // down in the next one.
        game.input().release(engine::Key::H);
        EXPECT_FLOAT_EQ(p.hit_points, c.after);
        EXPECT_EQ(store().get_int(state::keys::kMedic, 0), c.kits_after);
        if (c.log != nullptr) {
            EXPECT_TRUE(log.contains(c.log));
        } else {
            // Where no line is expected the use must be silent; any line at all fails the case.
            EXPECT_TRUE(log.lines().empty());
        }
        if (box != nullptr) {
            EXPECT_EQ(game.find("Medic1"), nullptr) << "the box is taken";
        }
        // Gives the screen a further frame, because the kit text trails the store.
        frames(1);
        EXPECT_FLOAT_EQ(combat.Health->value, c.after);
        EXPECT_FLOAT_EQ(flags.heelth, c.after);
        EXPECT_EQ(combat.MedicText->text, std::to_string(c.kits_after));
        for (engine::GameObject* o : game.roots()) {
            // The kill camera is spared here, so the fixture's pointer stays good and no new one
            // is made.
            if (o != kill_camera)
                game.destroy(*o);
        }
        frames(1);
    }
}

// The frame that reads 3 from the store still shows the old "0"; the text changes in the next
// frame. Code that reads the text right after a change of the store therefore sees the previous
// number.
TEST_F(CombatScene, TheMedicCountOnScreenIsOneFrameLateAndTheDeathRaisesPD) {
    framework::FPSPlayer& p = player();
    PlayerCombat& combat = combat_of(p);
    frames(2);
    store().set_int(state::keys::kMedic, 3);
    frames(1);
    EXPECT_EQ(combat.Medic, 3);
    EXPECT_EQ(combat.MedicText->text, "0");
    frames(1);
    EXPECT_EQ(combat.MedicText->text, "3");

    p.apply_damage(150.0f);
    frames(1);
    EXPECT_TRUE(flags.PD);
}

}  // namespace
}  // namespace kw::mission::testing
