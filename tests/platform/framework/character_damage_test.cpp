/*
 * Checks what a hit does to a soldier and what its death sets off and leaves behind. Tests build
 * soldiers in an engine without a scene file, call apply_damage directly and then run frames,
 * because hit points change at once while the death itself waits for the next frame. Hooks around
 * the death record its order or look at the soldier while it still exists. By default the body is
 * destroyed in the death frame, so tests that go on using a dead soldier first turn remove_body
 * off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat_fixtures.hpp"
#include "platform/engine/audio/audio_source_component.hpp"
#include "platform/engine/audio/audio_system.hpp"
#include "platform/engine/core/math.hpp"
#include "platform/framework/soldier_spawner.hpp"

namespace kw::framework::testing {
namespace {

// One soldier with its full 100 hit points and a journal of the death hooks. Both hooks capture
// the fixture; the base class empties the hook tables at the end.
class DamageTest : public CombatScene {
protected:
    void SetUp() override {
        target = &soldier("Soldier", {0, 0, 0});
        run(1);  // start: initial hit points
        damage_hooks().death_before = [this](CharacterDamage&) { journal.push_back("before"); };
        damage_hooks().death_after = [this](CharacterDamage&) { journal.push_back("after"); };
    }
    // A hit from behind the soldier with no attacker, so that its target stays as it was.
    void hit(float amount, bool from_player = true) {
        damage_of(*target).apply_damage(amount, {0, 0, 1}, {0, 0, -5}, nullptr, from_player);
    }

    TestSoldier* target = nullptr;
    std::vector<std::string> journal;
};

TEST_F(DamageTest, HitPointsStopAtZeroAndDeathRunsOnceForHitsInOneFrame) {
    // A Ref turns false once its object is destroyed, where a plain pointer would dangle.
    engine::Ref<engine::GameObject> body = &target->game_object();
    // 100 falls to 40, then to 0 and stays there; the third hit lands on a soldier whose death is
    // already due.
    hit(60);
    hit(70);
    hit(50);
    EXPECT_EQ(damage_of(*target).hit_points, 0.0f);
    EXPECT_TRUE(journal.empty()) << "death is scheduled, not run inside apply_damage";
    run(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "after"}));
    EXPECT_FALSE(body) << "the body is destroyed at the end of the death frame";
}

TEST_F(DamageTest, HitsOnAFallenBodyDoNothingAndDoNotRepeatTheDeath) {
    CharacterDamage& d = damage_of(*target);
    // Keeps the component alive after the death, so the later hit still has something to land on.
    d.remove_body = false;
    hit(100);
    run(2);
    hit(30);
    run(2);
    EXPECT_EQ(d.hit_points, 0.0f);
    EXPECT_TRUE(d.dead());
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "after"}));
}

// The time is that of the hit: 0.02 after the one frame of SetUp, 0.12 after five more. The
// killing hit still counts because the soldier is alive when it lands; the hit at 0.18 changes
// nothing.
TEST_F(DamageTest, AttackedTimeFollowsEveryHitOfALivingSoldierOnly) {
    damage_of(*target).remove_body = false;
    hit(10);
    EXPECT_NEAR(target->attacked_time, 0.02f, 1e-5f);
    run(5);
    hit(200);
    EXPECT_NEAR(target->attacked_time, 0.12f, 1e-5f);
    run(3);
    hit(10);
    EXPECT_NEAR(target->attacked_time, 0.12f, 1e-5f);
}

struct FlagCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // Applied in order with no frame between them, each landing on what the one before left.
    std::vector<float> hits;
    bool from_player;
    // Holds back player_attacked alone; damaged is still set.
    bool ignore_friendly_fire;
    bool player_attacked;
    bool damaged;
};

class SixtyFivePercentRule : public DamageTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(SixtyFivePercentRule, FlagsFollowTheHitPointsTheHitLandsOn) {
    const FlagCase& c = GetParam();
    target->ignore_ff = c.ignore_friendly_fire;
    for (float h : c.hits)
        hit(h, c.from_player);
    EXPECT_EQ(target->player_attacked, c.player_attacked);
    EXPECT_EQ(target->damaged, c.damaged);
}

// The check uses the hit points before the hit is taken off. With {40, 10} the second hit lands on
// 60, below 65, and sets the flags; with {35, 10} it lands on exactly 65 and does not. A single 50
// lands on 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, SixtyFivePercentRule,
    ::testing::Values(
        // The hit that takes the soldier below 65 % does not count; the next one does.
        FlagCase{"OneHeavyPlayerHit", {50}, true, false, false, false},
        FlagCase{"PlayerHitLandingBelow", {40, 10}, true, false, true, true},
        FlagCase{"LandingAtExactly65IsNotBelow", {35, 10}, true, false, false, false},
        FlagCase{"IgnoreFriendlyFire", {40, 10}, true, true, false, true},
        FlagCase{"NotFromThePlayer", {40, 10}, false, false, false, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(CombatScene, DeathTakesTheSoldierOutOfRegistryAndSpawnerStopsItAndLeavesTheRagdoll) {
    SoldierRegistry& reg = registry();
    auto& spawner = engine.create_object("Spawner").add_component<SoldierSpawner>();
    // The spawner must add no soldiers of its own, since its list is expected to be empty at the
    // end.
    spawner.spawn_on_start = false;
    TestSoldier& s = soldier("Soldier", {3, 0, 4});
    s.transform().set_rotation(engine::euler_to_quat({0, 90, 0}));
    // Posed away from the origin, where the ragdoll's own Arm starts, so a match later shows that
    // the pose was copied.
    engine::GameObject& arm = engine.create_object("Arm", &s.game_object());
    arm.transform().set_local_position({0.5f, 1.5f, 0});
    auto& agent = s.game_object().add_component<engine::NavMeshAgent>();
    s.set_spawned(true);
    s.set_spawner(&spawner);
    // Entered by hand, as if this spawner had made the soldier.
    spawner.spawned_soldiers.emplace_back(&s.game_object());
    reg.register_soldier(s);
    damage_of(s).ragdoll =
        prefab("Ragdoll",
               {{"name", "Ragdoll"}, {"children", {{{"name", "Arm"}, {"position", {0, 0, 0}}}}}});
    const auto busy = s.start_routine(s.busy());
    run(2);
    // Shows that the routine really ran; otherwise finding it stopped later would prove nothing.
    ASSERT_GT(s.busy_frames, 0);

    // Everything is read inside the hooks: the soldier is gone once the frame ends.
    bool registered_before = false;
    // Each flag starts at the opposite of what is expected, so a hook that is not called fails the
    // test.
    bool registered_after = true;
    bool agent_stopped = false;
    bool busy_running = true;
    engine::GameObject* ragdoll_seen = nullptr;
    damage_hooks().death_before = [&](CharacterDamage&) { registered_before = reg.contains(s); };
    damage_hooks().death_after = [&](CharacterDamage& d) {
        registered_after = reg.contains(s);
        agent_stopped = agent.is_stopped();
        busy_running = s.is_running(busy);
        ragdoll_seen = d.ragdoll_instance();
    };
    engine::Ref<engine::GameObject> body = &s.game_object();
    damage_of(s).apply_damage(500, {1, 0, 0}, {}, nullptr, true);
    run(1);

    EXPECT_TRUE(registered_before);
    EXPECT_FALSE(registered_after);
    EXPECT_TRUE(spawner.spawned_soldiers.empty());
    EXPECT_TRUE(agent_stopped);
    EXPECT_FALSE(busy_running);
    engine::GameObject* ragdoll = engine.find("Ragdoll");
    ASSERT_NE(ragdoll, nullptr);
    // The instance is already there when the second hook runs, and it is the object found by name.
    EXPECT_EQ(ragdoll_seen, ragdoll);
    EXPECT_NEAR(glm::distance(ragdoll->transform().position(), glm::vec3(3, 0, 4)), 0.0f, 1e-5f);
    EXPECT_NEAR(ragdoll->transform().euler_angles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(
        glm::distance(ragdoll->transform().find("Arm")->local_position(), glm::vec3(0.5f, 1.5f, 0)),
        0.0f, 1e-5f)
        << "children take the body's pose";
    EXPECT_FALSE(body) << "the body is gone after the frame";
}

TEST_F(DamageTest, AHitMakesTheAttackerTheSoldiersTarget) {
    TestSoldier& shooter = soldier("Shooter", {0, 0, 8});
    damage_of(*target).apply_damage(5, {0, 0, -1}, {0, 0, 8}, &shooter.transform(), false);
    EXPECT_EQ(target->target_transform, &shooter.transform());
    EXPECT_EQ(target->target_link, &shooter) << "a soldier attacker is the target soldier";

    engine::GameObject& gun = engine.create_object("Gun");
    // This hit has no attacker, so the shooter must remain the target.
    hit(5);
    EXPECT_EQ(target->target_transform, &shooter.transform()) << "no attacker changes nothing";
    damage_of(*target).apply_damage(5, {0, 0, 1}, {0, 0, -5}, &gun.transform(), true);
    EXPECT_EQ(target->target_transform, &gun.transform());
    // The gun's object carries no soldier, so the link to the earlier shooter has to be cleared,
    // not kept beside the new transform.
    EXPECT_EQ(target->target_link, nullptr);
}

// The soldier cries out at a hit it lives through; the killing hit is heard as its death.
TEST_F(DamageTest, APainSoundPlaysOnHitsLivedThroughButNotOnTheKillingHit) {
    auto& audio = engine.add_system(std::make_unique<engine::AudioSystem>(engine));
    audio.clips().add(engine::AudioClip{"pain", 0.5f, {}});
    CharacterDamage& d = damage_of(*target);
    d.pain_sound = "pain";
    d.remove_body = false;
    // Looks the source up on each call and counts none if it is missing. No frames run between the
    // hits, so the sounds add up: the count is a running total.
    auto pains = [&] {
        auto* source = target->get_component<engine::AudioSourceComponent>();
        int n = 0;
        for (const engine::AudioVoice& v :
             source != nullptr ? source->one_shots() : std::vector<engine::AudioVoice>{})
            n += v.clip->name == "pain" ? 1 : 0;
        return n;
    };
    hit(0);
    EXPECT_EQ(pains(), 0) << "a hit that does no harm";
    hit(40);
    EXPECT_EQ(pains(), 1);
    // 100 - 40 - 59 leaves 1, the smallest step before the killing hit.
    hit(59);
    EXPECT_EQ(pains(), 2) << "one hit point left";
    hit(1);
    EXPECT_EQ(pains(), 2) << "the killing hit";
}

// What deaths leave behind goes again: a long wave must not pile up objects.
class Leftovers : public CombatScene {
protected:
    // The clip lasts half a second, which sets the times checked below.
    Leftovers() {
        audio = &engine.add_system(std::make_unique<engine::AudioSystem>(engine));
        audio->clips().add(engine::AudioClip{"die", 0.5f, {}});
    }
    // The name is also the stem of what stays behind, "A ragdoll" for example. The returned
    // reference is good until the body is destroyed.
    CharacterDamage& dying_soldier(const std::string& name, bool with_ragdoll) {
        TestSoldier& s = soldier(name, {0, 0, 0});
        damage_of(s).die_sound = "die";
        if (with_ragdoll)
            damage_of(s).ragdoll = prefab(name + " ragdoll", {{"name", name + " ragdoll"}});
        return damage_of(s);
    }
    engine::AudioSystem* audio = nullptr;
};

TEST_F(Leftovers, TheHostOfADeathSoundGoesWhenItsClipHasPlayed) {
    CharacterDamage& d = dying_soldier("Soldier", false);
    run(1);
    d.apply_damage(500, {0, 0, 1}, {}, nullptr, true);
    run(2);
    ASSERT_NE(engine.find("Soldier death sound"), nullptr);
    // About 0.44 s after the hit the half-second clip is still playing; 0.2 s more takes it past
    // the end.
    run_for(0.4f);
    EXPECT_NE(engine.find("Soldier death sound"), nullptr);
    run_for(0.2f);
    EXPECT_EQ(engine.find("Soldier death sound"), nullptr);
}

// The deaths come two frames apart to give the ragdolls an order of age. With a cap of 2 the third
// death pushes out A; B and C then go by their 5 s lifetime, which 5.2 s exceeds.
TEST_F(Leftovers, RagdollsLieForTheirLifetimeAndTheOldestGoBeyondTheCap) {
    std::vector<CharacterDamage*> soldiers;
    for (const char* name : {"A", "B", "C"}) {
        soldiers.push_back(&dying_soldier(name, true));
        soldiers.back()->max_ragdolls = 2;
        soldiers.back()->ragdoll_lifetime = 5.0f;
    }
    run(1);
    for (CharacterDamage* d : soldiers) {
        // The pointer is spent once the frames have run, because the body goes with its component.
        d->apply_damage(500, {0, 0, 1}, {}, nullptr, true);
        run(2);
    }
    EXPECT_EQ(engine.find("A ragdoll"), nullptr) << "the oldest made room";
    EXPECT_NE(engine.find("B ragdoll"), nullptr);
    EXPECT_NE(engine.find("C ragdoll"), nullptr);
    run_for(5.2f);
    EXPECT_EQ(engine.find("B ragdoll"), nullptr);
    EXPECT_EQ(engine.find("C ragdoll"), nullptr);
}

}  // namespace
}  // namespace kw::framework::testing
