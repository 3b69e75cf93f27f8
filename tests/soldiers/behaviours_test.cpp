/*
 * Plays soldiers through whole behaviours in simulated time (patrol, watch, chase, shot, giving
 * up) and checks where they stand and which state they end in. SetUp lays out the street; a test
 * then adds any walls or waypoints it needs, calls start() to place the player and bake, and
 * creates its soldiers afterwards. Time moves on only through frames() and seconds(), so the
 * public fields read between those calls are stable. Soldiers marked spawned begin no routine of
 * their own; tests use them as passive targets, call their methods directly, or start a single
 * routine by hand.
 */
#include <glm/geometric.hpp>
#include <vector>

#include "platform/engine/animation/animation.hpp"
#include "platform/engine/animation/animator.hpp"
#include "platform/engine/core/math.hpp"
#include "platform/engine/physics/character_controller.hpp"
#include "soldier_scene.hpp"

namespace kw::soldiers::testing {
namespace {

class Behaviours : public SoldierScene {
protected:
    // The player far down the street, out of every soldier's ranges unless a test says so.
    void SetUp() override { street(); }
    // Whatever the bake should take into account, such as the walls of shut_player_in, has to
    // exist before this call. Soldiers are added after it.
    void start(glm::vec3 player_feet = {0.0f, 0.0f, -55.0f}) {
        player(player_feet);
        bake();
        frames(1);
    }
    // Four walls round the player: no way in, no line of sight.
    void shut_player_in(glm::vec3 feet) {
        // Each wall is 7 long and centred 3 from the player, so it reaches 3.5 to either side,
        // past the outer face of its neighbours at 3.25. That overlap closes the corners.
        wall(feet + glm::vec3(0, 0, 3), {7.0f, 4.0f, 0.5f});
        wall(feet + glm::vec3(0, 0, -3), {7.0f, 4.0f, 0.5f});
        wall(feet + glm::vec3(3, 0, 0), {0.5f, 4.0f, 7.0f});
        wall(feet + glm::vec3(-3, 0, 0), {0.5f, 4.0f, 7.0f});
    }
    // Counts the rounds missing from the current clip, so the number holds only until the clip is
    // refilled. Callers ask just whether it is above zero.
    static int shots(const AI& ai) {
        const framework::SoldierWeapon* w = ai.NPCAttackComponent.get();
        return w->bullets_per_clip - w->bullets_left;
    }
};

TEST_F(Behaviours, APatrolOfTwoWaypointsAlternatesBetweenThem) {
    framework::WaypointGroup& group = waypoints({{-8, 0, 20}, {8, 0, 20}});
    start();
    AI& ai = soldier("Guard_Rifleman", {-8, 0, 20}, 90.0f, [&](AI& a) {
        a.waypointGroup = &group;
        a.walkOnPatrol = false;
    });
    std::vector<int> visits;
    // Forty seconds at 50 frames a second. Only changes of heading are stored: a negative index is
    // skipped and a repeat of the last entry is dropped, so visits gives the order of waypoints
    // rather than one entry per frame.
    for (int i = 0; i < 40 * 50; ++i) {
        frames(1);
        const int n = group.index_of(ai.curWayPoint ? &ai.curWayPoint->transform() : nullptr);
        if (n >= 0 && (visits.empty() || visits.back() != n))
            visits.push_back(n);
    }
    // Standing on the first waypoint, it heads for the second at once, then back and forth.
    ASSERT_GE(visits.size(), 5u);
    // Entry 0 has to be waypoint 1, since (0 + 1) % 2 = 1, entry 1 waypoint 0, and so on.
    for (std::size_t i = 0; i < visits.size(); ++i)
        EXPECT_EQ(visits[i], static_cast<int>((i + 1) % 2)) << "visit " << i;
    EXPECT_EQ(ai.behaviour, Behaviour::Patrol);
}

struct PatrolEnd {
    const char* name;
    int waypoint_count;
    bool patrol_once;
    // Counts from 1, unlike post, which is an index from 0: with three waypoints, first_waypoint 3
    // and post 2 name the same one.
    int first_waypoint;
    int post;  // the waypoint it ends up watching at
};

class PatrolEnds : public Behaviours, public ::testing::WithParamInterface<PatrolEnd> {};

TEST_P(PatrolEnds, APatrolThatEndsStandsWatchAtItsLastWaypoint) {
    const std::vector<glm::vec3> all = {{-10, 0, 10}, {0, 0, 18}, {10, 0, 10}};
    // Takes the leading waypoints of the full route, so a count of 1 leaves only {-10, 0, 10}.
    const std::vector<glm::vec3> points(all.begin(), all.begin() + GetParam().waypoint_count);
    framework::WaypointGroup& group = waypoints(points);
    start();
    AI& ai = soldier("Guard_Rifleman", {0, 0, 0}, 0.0f, [&](AI& a) {
        a.waypointGroup = &group;
        a.patrolOnce = GetParam().patrol_once;
        a.firstWaypoint = GetParam().first_waypoint;
        a.walkOnPatrol = false;
    });
    std::vector<int> visits;
    for (int i = 0; i < 30 * 50; ++i) {
        frames(1);
        const int n = group.index_of(ai.curWayPoint ? &ai.curWayPoint->transform() : nullptr);
        if (n >= 0 && (visits.empty() || visits.back() != n))
            visits.push_back(n);
    }
    const glm::vec3 post = points[static_cast<std::size_t>(GetParam().post)];
    EXPECT_EQ(ai.behaviour, Behaviour::Watch);
    // The soldier was created at the origin, so this holds only if the end of the patrol moved
    // startPosition onto the last waypoint. The body itself may stop a little short, within
    // pickNextWaypointDistance.
    EXPECT_LT(flat_distance(ai.startPosition, post), 0.01f);
    EXPECT_LT(flat_distance(ai.transform().position(), post), ai.pickNextWaypointDistance);
    EXPECT_EQ(visits.back(), GetParam().post);
    // True when the patrol begins at its last waypoint (1 of 1, or 3 of 3). The three-point patrol
    // from waypoint 1 is exempt because it passes the others first.
    if (GetParam().first_waypoint == GetParam().waypoint_count) {
        EXPECT_EQ(visits.size(), 1u) << "it never heads anywhere else";
    }
}

// A single waypoint ends the patrol even with patrol_once off; the longer routes need the flag to
// stop.
INSTANTIATE_TEST_SUITE_P(Cases, PatrolEnds,
                         ::testing::Values(PatrolEnd{"SingleWaypoint", 1, false, 1, 0},
                                           PatrolEnd{"PatrolOnce", 3, true, 1, 2},
                                           PatrolEnd{"PatrolOnceFromTheLast", 3, true, 3, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Behaviours, APatrolHoldsAtTheWaypointItReachesForOnePassBeforeHeadingOn) {
    framework::WaypointGroup& group = waypoints({{-8, 0, 20}, {8, 0, 20}});
    start();
    AI& ai = soldier("Guard_Rifleman", {-8, 0, 20}, 90.0f, [&](AI& a) {
        a.waypointGroup = &group;
        a.walkOnPatrol = false;
    });
    // The waypoint seen on the previous frame. It is null until the patrol picks its first one,
    // and that first pick is not counted as an arrival.
    engine::GameObject* heading = nullptr;
    int arrivals = 0;
    for (int i = 0; i < 20 * 50; ++i) {
        frames(1);
        engine::GameObject* next = ai.curWayPoint.get();
        // curWayPoint already names the next waypoint at the moment of arrival, while the agent's
        // destination still is the one just reached. The gap between those two changes is the hold
        // measured here.
        if (heading != nullptr && next != heading) {
            const glm::vec3 reached = heading->transform().position();
            const float arrived = now();
            EXPECT_LT(flat_distance(ai.agent->destination(), reached), 0.5f) << "it holds there";
            // The 3 s cap ends the wait if the destination never changes; the check for about 1.0
            // s below then fails instead of the test hanging.
            while (flat_distance(ai.agent->destination(), reached) < 0.5f && now() < arrived + 3.0f)
                frames(1);
            EXPECT_NEAR(now() - arrived, 1.0f, 0.05f) << "until the next pass";
            EXPECT_LT(flat_distance(ai.agent->destination(), next->transform().position()), 0.5f);
            ++arrivals;
        }
        // next was read before the inner wait, so a waypoint change during that wait would still
        // be noticed on the following pass.
        heading = next;
    }
    EXPECT_GE(arrivals, 3);
}

struct PatrolSpeedCase {
    const char* name;
    bool spawned;
    bool walk_on_patrol;
    bool walks;  // after the first waypoint
};

class PatrolSpeeds : public Behaviours, public ::testing::WithParamInterface<PatrolSpeedCase> {};

TEST_P(PatrolSpeeds, APatrolMovesAtWalkOrRunSpeedAndASpawnedSoldierWalksOnceAtAWaypoint) {
    // The waypoints lie 80 m apart, so the 5 s of travel below end well before the far one and no
    // turn spoils the speed measurement.
    framework::WaypointGroup& group = waypoints({{-40, 0, 40}, {40, 0, 40}});
    start();
    AI& ai = soldier("Guard_Rifleman", {-40, 0, 40}, 90.0f, [&](AI& a) {
        a.waypointGroup = &group;
        a.spawned = GetParam().spawned;
        a.walkOnPatrol = GetParam().walk_on_patrol;
    });
    if (GetParam().spawned) {
        // A spawner's soldier has no spawn routine: its patrol starts from the first waypoint.
        ai.curWayPoint = &group.waypoint(0)->game_object();
        // Nothing else would start this soldier's patrol, and curWayPoint has to be set first
        // because the routine begins from it.
        ai.start_routine(ai.Patrol(), "Patrol");
    }
    // The first 3 s are left out of the measurement to let the soldier get going; the speed is the
    // flat distance covered in the next 2 s.
    seconds(3.0);
    const glm::vec3 from = ai.transform().position();
    seconds(2.0);
    const float speed = flat_distance(ai.transform().position(), from) / 2.0f;
    const float expected = GetParam().walks ? ai.walkSpeed : ai.runSpeed;
    EXPECT_NEAR(speed, expected, 0.15f * expected);
    // The patrol writes this field itself: SpawnedRunner starts with walkOnPatrol false and has to
    // end with it true.
    EXPECT_EQ(ai.walkOnPatrol, GetParam().walks);
}

INSTANTIATE_TEST_SUITE_P(Cases, PatrolSpeeds,
                         ::testing::Values(PatrolSpeedCase{"Walking", false, true, true},
                                           PatrolSpeedCase{"Running", false, false, false},
                                           PatrolSpeedCase{"SpawnedRunner", true, false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Behaviours, PickingWaypointsWalksTheRouteBackAndForthTurningAtBothEnds) {
    framework::WaypointGroup& group = waypoints({{-8, 0, 20}, {0, 0, 20}, {8, 0, 20}});
    start();
    AI& ai = soldier("Guard_Rifleman", {0, 0, 0}, 0.0f, [&](AI& a) {
        a.spawned = true;
        a.waypointGroup = &group;
    });
    std::vector<int> route;
    int n = 0;
    for (int i = 0; i < 9; ++i) {
        // The direction of travel is remembered between calls. Waypoint 1 is followed by 2 on the
        // way out and by 0 on the way back, though the arguments are the same, so one soldier has
        // to serve the whole loop.
        engine::GameObject* next = ai.PickNextWaypoint(nullptr, n);
        ASSERT_NE(next, nullptr);
        n = group.index_of(&next->transform());
        route.push_back(n);
    }
    EXPECT_EQ(route, (std::vector<int>{1, 2, 1, 0, 1, 2, 1, 0, 1}));
}

TEST_F(Behaviours, WatchingAndPatrollingSoldiersSearchTheRegistryForHostileSoldiers) {
    framework::WaypointGroup& group = waypoints({{20, 0, 20}, {24, 0, 20}});
    start();
    AI& watcher = soldier({-20, 0, 20});
    AI& patroller =
        soldier("Guard_Rifleman", {20, 0, 20}, 0.0f, [&](AI& a) { a.waypointGroup = &group; });
    // Faction 1 soldiers with no routines of their own, in range of one searcher each.
    const auto friendly = [&](glm::vec3 feet) -> AI& {
        // Spawned soldiers stay where they are put. Each stands about 8 m from its searcher and
        // some 40 m from the other one, so the expected match is unambiguous.
        return soldier("Guard_Rifleman", feet, 0.0f, [](AI& a) {
            a.spawned = true;
            a.factionNum = 1;
        });
    };
    AI& near_watcher = friendly({-20, 0, 28});
    AI& near_patroller = friendly({22, 0, 28});
    seconds(3.0);
    ASSERT_EQ(watcher.behaviour, Behaviour::Watch);
    ASSERT_EQ(patroller.behaviour, Behaviour::Patrol);
    EXPECT_EQ(watcher.TargetAIComponent.get(), &near_watcher);
    EXPECT_EQ(patroller.TargetAIComponent.get(), &near_patroller);
}

TEST_F(Behaviours, AWatchingSoldierAtItsPostShowsIdle) {
    start();
    AI& ai = soldier("Guard_Animated", {0, 0, 20}, 0.0f, [](AI&) {});
    seconds(3.0);
    ASSERT_EQ(ai.behaviour, Behaviour::Watch);
    // Exactly one of the three flags may be set, so a leftover Walk or Run fails as well as a
    // missing Idle.
    for (const char* p : {"Idle", "Walk", "Run"})
        EXPECT_EQ(ai.AnimatorComponent->get_bool(p), std::string(p) == "Idle") << p;
}

TEST_F(Behaviours, WithoutWaypointsASoldierWalksBackToItsPostAndWatches) {
    framework::WaypointGroup& empty = waypoints({});
    start();
    AI& grouped =
        soldier("Guard_Rifleman", {-10, 0, 10}, 0.0f, [&](AI& a) { a.waypointGroup = &empty; });
    AI& lone = soldier({10, 0, 10});
    // Five frames are enough for startPosition to be taken at the original post but too few for
    // the spawn decision, so the warp that follows moves the body and not the post.
    frames(5);
    // Pushed off their posts before the spawn decision.
    grouped.agent->warp({-10, 0, 16});
    lone.agent->warp({10, 0, 16});
    seconds(15.0);
    for (AI* ai : {&grouped, &lone}) {
        EXPECT_EQ(ai->behaviour, Behaviour::Watch);
        EXPECT_LT(flat_distance(ai->transform().position(), ai->startPosition),
                  ai->pickNextWaypointDistance);
        // The post must still be at z = 10. Had it been taken after the warp it would be at z =
        // 16, and the soldier would count as home without having walked.
        EXPECT_LT(flat_distance(ai->startPosition, {ai == &lone ? 10.0f : -10.0f, 0, 10}), 0.01f);
    }
}

TEST_F(Behaviours, AHitSoldierSeesThreeTimesAsFarForSixSeconds) {
    start();
    AI& ai = soldier({0, 0, 20});
    seconds(2.0);
    ASSERT_EQ(ai.behaviour, Behaviour::Watch);
    EXPECT_FLOAT_EQ(ai.attackRangeAmt, ai.attackRange) << "no hit yet, even near time 0";
    // A wall keeps it from seeing the player it would now reach.
    wall({0, 0, 10}, {10.0f, 4.0f, 0.5f});
    ai.get_component<framework::CharacterDamage>()->apply_damage(1.0f, {0, 0, 1}, {}, nullptr,
                                                                 false);
    // Five seconds after the hit is inside the six-second window; two more make seven, which is
    // past it.
    seconds(5.0);
    EXPECT_FLOAT_EQ(ai.attackRangeAmt, 3.0f * ai.attackRange);
    seconds(2.0);
    EXPECT_FLOAT_EQ(ai.attackRangeAmt, ai.attackRange);
}

struct FireCase {
    const char* name;
    // Zero puts the target exactly at shootRange, where the soldier must hold fire: the comparison
    // is strict.
    float range_offset;  // shootRange = the distance + this
    float yaw;           // the soldier's facing, degrees (180: toward the player)
    float rotation_speed;
    bool fires;
};

class Firing : public Behaviours, public ::testing::WithParamInterface<FireCase> {};

TEST_P(Firing, ASoldierFiresOnlyBelowShootRangeAndFacingTheTarget) {
    start({0, 0, 0});
    AI& ai = soldier("Guard_Rifleman", {0, 0, 12}, GetParam().yaw, [](AI& a) { a.spawned = true; });
    frames(2);
    // Measured from the settled positions rather than taken as the nominal 12, because the
    // boundary case needs the exact value.
    const float distance = glm::distance(ai.transform().position(), body->transform().position());
    ai.shootRange = distance + GetParam().range_offset;
    // With a rotation speed of 0 the soldier keeps its starting yaw, which makes facing alone
    // decide whether it fires.
    ai.rotationSpeed = GetParam().rotation_speed;
    ai.start_routine(ai.AttackTarget(), "AttackTarget");
    seconds(5.0);
    EXPECT_EQ(shots(ai) > 0, GetParam().fires);
    EXPECT_LT(flat_distance(ai.transform().position(), {0, 0, 12}), 0.3f) << "it stands to fire";
}

// InsideAndTurned starts with its back to the player and fires because it can turn;
// InsideFacingAway differs only in being unable to.
INSTANTIATE_TEST_SUITE_P(Cases, Firing,
                         ::testing::Values(FireCase{"ExactlyAtShootRange", 0.0f, 180.0f, 5.0f,
                                                    false},
                                           FireCase{"InsideAndTurned", 0.5f, 0.0f, 5.0f, true},
                                           FireCase{"InsideFacingAway", 0.5f, 0.0f, 0.0f, false},
                                           FireCase{"InsideFacing", 0.5f, 180.0f, 0.0f, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Behaviours, AHeardShotIsChasedForSixSecondsThenTheSoldierStaysWhereItIs) {
    // Built before start() so that the walls are part of the bake and the soldier can neither see
    // nor reach the player.
    shut_player_in({0, 0, 0});
    start({0, 0, 0});
    AI& ai = soldier({0, 0, 20});
    seconds(2.0);
    ASSERT_EQ(ai.behaviour, Behaviour::Watch);
    player_fires();
    const float shot = now();
    seconds(1.1);
    ASSERT_TRUE(ai.heardPlayer);
    EXPECT_EQ(ai.behaviour, Behaviour::Attack);
    // Shots while it is alerted are not heard: the give-up still comes 6 s after the first.
    seconds(2.0);
    player_fires();
    // If the second shot, about 3.1 s after the first, renewed the alert, it would end near 9.1 s.
    // The 10 s cap leaves room to observe that, and the tolerance of 1.2 s around 6 s rejects it.
    while (ai.heardPlayer && now() < shot + 10.0f)
        frames(1);
    EXPECT_NEAR(now(), shot + 6.0f, 1.2f);
    const glm::vec3 gave_up_at = ai.transform().position();
    EXPECT_GT(flat_distance(gave_up_at, {0, 0, 20}), 3.0f) << "it ran toward the shot";
    seconds(6.0);
    EXPECT_LT(flat_distance(ai.transform().position(), gave_up_at), 0.5f)
        << "it neither returns to its post nor walks on";
    EXPECT_FLOAT_EQ(ai.speedAmt, 0.0f);
}

TEST_F(Behaviours, ASoldierThatLosesSightChasesForTenSecondsThenStaysWhereItIs) {
    // The box stands empty at x = 20 while the player waits in the open at the origin; the
    // teleport below puts him inside it.
    shut_player_in({20, 0, 0});
    start({0, 0, 0});
    AI& ai = soldier({0, 0, 20});
    seconds(3.0);
    ASSERT_EQ(ai.behaviour, Behaviour::Attack);
    // Hidden right after a pass that saw him (a shot in progress skips the sight test).
    while (ai.timeout < now() + 9.9f && now() < 10.0f)
        frames(1);
    // A sighting sets timeout ten seconds ahead, so a value at least 9.9 s away means he was seen
    // within the last 0.1 s. If the wait above ran into its cap instead, the test stops here.
    ASSERT_GE(ai.timeout, now() + 9.9f) << "it sees the player";
    body->get_component<engine::CharacterController>()->teleport({20, 1, 0});
    const float hidden = now();
    // 9.5 s after hiding lies inside the ten-second chase, and the further second brings it to
    // 10.5 s, just past the end.
    seconds(9.5);
    EXPECT_FLOAT_EQ(ai.speedAmt, ai.runSpeed) << "still chasing";
    EXPECT_FALSE(ai.agent->is_stopped());
    seconds(1.0);
    EXPECT_FLOAT_EQ(ai.speedAmt, 0.0f) << "given up " << now() - hidden << " s after";
    EXPECT_TRUE(ai.agent->is_stopped());
    // Giving up stops the agent but does not leave Attack, so behaviour alone can't tell a chasing
    // soldier from one that has stopped.
    EXPECT_EQ(ai.behaviour, Behaviour::Attack);
}

struct ShotPauseCase {
    const char* name;
    const char* prefab;
    bool clip;  // the clip's length adds to the pause
};

class ShotPauses : public Behaviours, public ::testing::WithParamInterface<ShotPauseCase> {};

TEST_P(ShotPauses, AShotEndsAfterTheDelayAndARandomPauseOfAtLeastShotDuration) {
    start();
    AI& ai = soldier(GetParam().prefab, {0, 0, 20}, 0.0f, [](AI& a) {
        a.spawned = true;
        a.shotDuration = 1.5f;
    });
    frames(1);
    // The clip length is read only for the prefab that plays clips; the other case adds nothing to
    // the pause.
    const float clip = GetParam().clip ? ai.AnimationComponent->state("shoot")->length : 0.0f;
    const float begun = now();
    ai.start_routine(ai.Shoot(), "Shoot");
    while (!ai.attackFinished && now() < begun + 10.0f)
        frames(1);
    const float least = 2.0f * ai.delayShootTime + clip + ai.shotDuration;
    EXPECT_GE(now() - begun, least - 0.001f);
    // The random part adds at most 0.75 s, so a shotDuration of 1.5 gives a pause of 1.5 to 2.25
    // s. Two steps allow for waits that end on a frame boundary, and 0.001 for float rounding.
    EXPECT_LE(now() - begun, least + 0.75f + 2.0f * kStep + 0.001f);
    EXPECT_GT(shots(ai), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShotPauses,
                         ::testing::Values(ShotPauseCase{"Clips", "Guard_Rifleman", true},
                                           ShotPauseCase{"StateMachine", "Guard_Animated", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Behaviours, AStandingSoldierShowsNoIdleDuringAShotNorForTwoSecondsAfterIt) {
    start();
    AI& ai = soldier("Guard_Animated", {0, 0, 20}, 0.0f, [](AI& a) { a.spawned = true; });
    frames(1);
    // Calling SetSpeed(0) makes the soldier choose its standing animation anew, so the flag
    // reflects this moment and not an earlier choice.
    const auto idle_when_standing = [&] {
        ai.SetSpeed(0.0f);
        return ai.AnimatorComponent->get_bool("Idle");
    };
    // The two seconds count from the round leaving the barrel, delayShootTime after the routine
    // starts, and not from the start itself.
    const float fired = now() + ai.delayShootTime;
    ai.start_routine(ai.Shoot(), "Shoot");
    frames(1);
    EXPECT_FALSE(idle_when_standing()) << "the shot is in progress";
    while (!ai.attackFinished && now() < fired + 1.5f)
        frames(1);
    // The attack has to be over by now; otherwise the check at 1.9 s would only repeat the one for
    // a shot in progress.
    ASSERT_TRUE(ai.attackFinished);
    seconds(fired + 1.9f - now());
    EXPECT_FALSE(idle_when_standing()) << "1.9 s after the shot";
    seconds(0.2);
    EXPECT_TRUE(idle_when_standing()) << "2.1 s after the shot";
}

TEST_F(Behaviours, AHunterNeverStandsDown) {
    shut_player_in({0, 0, 0});
    start({0, 0, 0});
    AI& ai = soldier("Guard_Rifleman", {0, 0, 25}, 0.0f, [](AI& a) {
        a.huntPlayer = true;
        a.factionNum = 3;
    });
    // Long enough to outlast both the six-second chase after a sound and the ten-second chase
    // after lost sight.
    seconds(20.0);
    // Created with faction 3, the soldier must have been moved to faction 2 because it hunts the
    // player.
    EXPECT_EQ(ai.factionNum, 2);
    EXPECT_EQ(ai.behaviour, Behaviour::Attack);
    EXPECT_FLOAT_EQ(ai.speedAmt, ai.runSpeed);
    EXPECT_FALSE(ai.agent->is_stopped());
    EXPECT_LT(flat_distance(ai.transform().position(), {0, 0, 0}), 6.0f) << "at the walls";
}

TEST_F(Behaviours, ASoldierShootsThePlayerInTheOpenUntilHeDies) {
    start({0, 0, 0});
    framework::FPSPlayer& p = *body->get_component<framework::FPSPlayer>();
    AI& ai = soldier({0, 0, 12});
    // Negative means not dead yet. Setting it also ends the loop, so the test runs no longer than
    // the fight.
    float died_at = -1.0f;
    for (int i = 0; i < 60 * 50 && died_at < 0.0f; ++i) {
        frames(1);
        if (p.dead)
            died_at = now();
    }
    ASSERT_GT(died_at, 0.0f) << "the player is still alive after 60 s";
    EXPECT_GT(shots(ai), 0);
}

TEST_F(Behaviours, ASoldierWhoseTargetIsDestroyedStandsWatchWhereItIs) {
    start({0, 0, 0});
    AI& ai = soldier({0, 0, 25});
    seconds(2.0);
    ASSERT_EQ(ai.behaviour, Behaviour::Attack);
    // Removes the player's whole hierarchy from its root, so body must not be used after this
    // line.
    engine.destroy(body->transform().root().game_object());
    seconds(0.5);
    EXPECT_EQ(ai.target.get(), nullptr);
    EXPECT_EQ(ai.behaviour, Behaviour::Watch);
    const glm::vec3 there = ai.transform().position();
    // The post moves to where the soldier stopped, which is why it stays there instead of walking
    // back to z = 25.
    EXPECT_LT(flat_distance(ai.startPosition, there), 0.5f);
    seconds(3.0);
    EXPECT_LT(flat_distance(ai.transform().position(), there), 0.5f);
}

}  // namespace
}  // namespace kw::soldiers::testing
