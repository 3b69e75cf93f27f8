/*
 * Checks what a soldier holds right after it is enabled and in its first seconds: agent settings,
 * references, footstep sound, registration and its place on the navigation mesh. The fixture lays
 * the street, puts the player 50 m from the origin and bakes before a test adds soldiers, so the
 * mesh already exists when an agent is enabled. Template values are overridden in the soldier()
 * callback, which runs before enabling; the tests then step frames of 0.02 s and read the AI's
 * fields. Two parameterised suites reuse the fixture with tables of cases.
 */
#include "platform/engine/animation/animation.hpp"
#include "platform/engine/animation/animator.hpp"
#include "platform/engine/audio/audio_source_component.hpp"
#include "soldier_scene.hpp"

namespace kw::soldiers::testing {
namespace {

class StartUp : public SoldierScene {
protected:
    void SetUp() override {
        street();
        player({0, 0, -50});
        bake();
        frames(1);
    }
};

TEST_F(StartUp, StartUpConfiguresTheAgentFromTheTemplate) {
    AI& ai = soldier({0, 0, 0});
    EXPECT_EQ(ai.searchMask, 1584128u);
    // Scales with the template's capsule: a height of 2 m would give 2.5 m.
    EXPECT_FLOAT_EQ(ai.pickNextWaypointDistance, 1.25f * ai.capsule->height);
    EXPECT_FLOAT_EQ(ai.attackRangeAmt, ai.attackRange);
    EXPECT_FLOAT_EQ(ai.agent->acceleration, 60.0f);
    EXPECT_FLOAT_EQ(ai.agent->radius, ai.capsule->radius);
    EXPECT_EQ(ai.playerTransform.get(), body);
    EXPECT_NE(ai.PlayerWeaponsComponent.get(), nullptr);
    EXPECT_EQ(ai.FPSWalker.get(), walker);
    // The values above hold with no frame run since the soldier was enabled; registration and the
    // target are read after one.
    frames(1);
    EXPECT_TRUE(ai.NPCRegistryComponent->contains(ai));
    EXPECT_EQ(ai.target.get(), body) << "refreshed to the player every frame";
}

TEST_F(StartUp, FootstepsAreHeardFromTheSoldierAndFadeLinearlyToSilenceAtTenMetres) {
    const engine::AudioSourceComponent& fx = *soldier({0, 0, 0}).footStepsFx;
    EXPECT_GT(fx.distance_gain(9.9f), 0.0f);
    EXPECT_FLOAT_EQ(fx.distance_gain(10.0f), 0.0f);
    EXPECT_FLOAT_EQ(fx.distance_gain(25.0f), 0.0f) << "fully positional: nothing heard beyond";
    // Halfway along the fade the gain is one half: with a minimum distance of 2 m that is at 6 m,
    // where (10 - 6) / (10 - 2) = 0.5.
    EXPECT_NEAR(fx.distance_gain((fx.min_distance + 10.0f) / 2.0f), 0.5f, 1e-4f);
}

TEST_F(StartUp, AStateMachineSoldierShowsIdleFromItsStartUp) {
    AI& ai = soldier("Guard_Animated", {0, 0, 0}, 0.0f, [](AI&) {});
    // Walk and Run must read false as well, so a single state is shown.
    for (const char* p : {"Idle", "Walk", "Run"})
        EXPECT_EQ(ai.AnimatorComponent->get_bool(p), std::string(p) == "Idle") << p;
}

TEST_F(StartUp, ReferencesToADestroyedSoldierReadNull) {
    AI& ai = soldier("Guard_Rifleman", {0, 0, 0}, 0.0f, [](AI& a) { a.spawned = true; });
    AI& other = soldier("Killed_Commando", {0, 0, 6}, 180.0f, [](AI& a) { a.spawned = true; });
    frames(1);
    // The hit names `other` as its source, which turns the target from the player to that soldier.
    // The two assertions below confirm it, since the later null checks would prove nothing if the
    // references had never been set.
    ai.get_component<framework::CharacterDamage>()->apply_damage(5, {0, 0, -1}, {0, 0, 6},
                                                                 &other.transform(), false);
    ASSERT_EQ(ai.TargetAIComponent.get(), &other);
    ASSERT_EQ(ai.target.get(), &other.game_object());
    // `other` is a plain C++ reference and must not be used from here on. The AI's own references
    // are read through get(), which gives null once the object is gone, and the target falls back
    // to the player.
    engine.destroy(other.game_object());
    frames(1);
    EXPECT_EQ(ai.TargetAIComponent.get(), nullptr);
    EXPECT_EQ(ai.target_soldier(), nullptr);
    EXPECT_EQ(ai.target.get(), body);
}

struct ChanceCase {
    const char* name;
    float chance;
    bool stays;
};

class SpawnChance : public StartUp, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(SpawnChance, RegistrationKeepsOrRemovesTheSoldierByChance) {
    // A Ref, since the soldier may be removed during the frames below: a plain reference would
    // then dangle, while get() gives null.
    engine::Ref<AI> ai = &soldier("Guard_Rifleman", {0, 0, 0}, 0.0f,
                                  [](AI& a) { a.randomSpawnChance = GetParam().chance; });
    frames(2);
    EXPECT_EQ(ai.get() != nullptr, GetParam().stays);
    auto* registry = engine.find("NPC Manager")->get_component<framework::SoldierRegistry>();
    EXPECT_EQ(registry->soldiers.size(), GetParam().stays ? 1u : 0u);
}

// The case name ends the test's name, so names must be unique and made of letters, digits or
// underscores. A chance above one counts as certain.
INSTANTIATE_TEST_SUITE_P(Chances, SpawnChance,
                         ::testing::Values(ChanceCase{"Always", 1.0f, true},
                                           ChanceCase{"Never", 0.0f, false},
                                           ChanceCase{"AboveOne", 1.5f, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(StartUp, ASoldierSpawnedJustOffTheMeshStepsOntoItAndOneFarOffStaysIdle) {
    // Made before the soldiers so that it catches what is logged for the far one.
    engine::LogCapture log;
    // The ground ends at x = 60; the mesh a little inside it.
    AI& near = soldier({60.9f, 0, 0});
    // Four metres beyond the edge, against 0.9 m for the soldier above: too far to be placed, so
    // its agent stays off.
    AI& far = soldier({64.0f, 0, 10});
    seconds(1.5);
    EXPECT_TRUE(near.agent->is_on_nav_mesh());
    EXPECT_EQ(near.behaviour, Behaviour::Watch);
    EXPECT_EQ(far.behaviour, Behaviour::Idle);
    EXPECT_FALSE(far.agent->enabled());
    EXPECT_EQ(log.count("<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this "
                        "scene or reposition NPC closer to navmesh."),
              1);
    const glm::vec3 stays = far.transform().position();
    seconds(2.0);
    // An exact comparison: 100 more frames must not shift it at all.
    EXPECT_EQ(far.transform().position(), stays);
}

// One speed and what it must lead to for both kinds of soldier: `clip` is checked on the
// clip-driven one, `parameter` on the one with an animator. `steps` picks which step time is
// expected and is not a duration.
struct SpeedCase {
    const char* name;
    float speed;  // in walk speeds
    const char* clip;
    const char* parameter;
    float steps;  // 1: walkStepTime, 2: runStepTime, -1: silent
};

class Speeds : public StartUp, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(Speeds, SetSpeedChoosesTheAnimationAndTheFootstepCadence) {
    AI& clips = soldier("Guard_Rifleman", {-3, 0, 0}, 0.0f, [](AI& a) {
        a.spawned = true;
        a.walkStepTime = 0.5f;
        a.runStepTime = 0.25f;
    });
    AI& machine = soldier("Guard_Animated", {3, 0, 0}, 0.0f, [](AI& a) {
        a.spawned = true;
        a.walkStepTime = 0.5f;
        a.runStepTime = 0.25f;
    });
    frames(1);
    for (AI* ai : {&clips, &machine}) {
        // Scaled by this soldier's own walk speed, so 1.0 lands exactly on the boundary, which
        // must still count as walking.
        ai->SetSpeed(GetParam().speed * ai->walkSpeed);
        const float expected = GetParam().steps == 1.0f   ? ai->walkStepTime
                               : GetParam().steps == 2.0f ? ai->runStepTime
                                                          : -1.0f;
        EXPECT_FLOAT_EQ(ai->stepInterval, expected);
    }
    frames(20);
    EXPECT_TRUE(clips.AnimationComponent->is_playing(GetParam().clip));
    for (const char* p : {"Idle", "Walk", "Run"})
        EXPECT_EQ(machine.AnimatorComponent->get_bool(p), std::string(p) == GetParam().parameter)
            << p;
}

INSTANTIATE_TEST_SUITE_P(Cases, Speeds,
                         ::testing::Values(SpeedCase{"Run", 1.5f, "run", "Run", 2.0f},
                                           SpeedCase{"WalkSpeedWalks", 1.0f, "walk", "Walk", 1.0f},
                                           SpeedCase{"Stand", 0.0f, "idle", "Idle", -1.0f},
                                           SpeedCase{"Negative", -1.0f, "idle", "Idle", -1.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(StartUp, FootstepsPlayAtTheCadenceAndStaySilentWithoutClips) {
    AI& ai = soldier("Guard_Rifleman", {0, 0, 0}, 0.0f, [](AI& a) {
        a.spawned = true;
        a.walkStepTime = 0.5f;
    });
    AI& mute = soldier("Guard_Rifleman", {3, 0, 0}, 0.0f, [](AI& a) {
        a.spawned = true;
        a.footSteps.clear();
        a.walkStepTime = 0.5f;
    });
    for (AI* a : {&ai, &mute}) {
        a->start_routine(a->PlayFootSteps(), "PlayFootSteps");
        a->SetSpeed(a->walkSpeed);
    }
    int steps = 0;
    for (int i = 0; i < 125; ++i) {
        // A change of stepTime over a frame counts as one step. Steps 26 frames apart, for
        // example, would fall on frames 26, 52, 78 and 104, with a fifth at 130, outside the 125
        // frames.
        const float last = ai.stepTime;
        frames(1);
        steps += ai.stepTime != last ? 1 : 0;
        // Looked at after every frame, since a short sound could have come and gone by the end.
        EXPECT_TRUE(mute.footStepsFx->one_shots().empty());
    }
    EXPECT_EQ(steps, 4) << "2.5 s at one step after each half second";
    EXPECT_FLOAT_EQ(mute.stepInterval, 0.5f) << "the cadence is still worked out";
}

}  // namespace
}  // namespace kw::soldiers::testing
