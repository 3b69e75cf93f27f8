/*
 * Tests what a soldier perceives by calling CanSeeTarget directly and reading the fields it leaves
 * behind: target, sightBlocked, heardPlayer and timeout. SetUp puts the player at the origin of
 * the baked street, and idle_soldier adds a soldier with no routine running, so perception happens
 * when the test asks for it. Range tests first let the scene settle for two frames, measure the
 * real distance, and then set the soldier's range around it. A wall halfway along the sight line
 * separates hearing from seeing.
 */
#include <glm/geometric.hpp>

#include "soldier_scene.hpp"

namespace kw::soldiers::testing {
namespace {

// A hostile soldier 10 m down the street from the player, with no routine of its own running
// (spawned soldiers skip the spawn routine), so each test drives CanSeeTarget itself.
class Perception : public SoldierScene {
protected:
    void SetUp() override {
        street();
        player({0.0f, 0.0f, 0.0f});
        bake();
        frames(2);
    }
    // The yaw of 180 turns the soldier toward the player at the origin. Faction 2 is hostile to
    // him; a test passes 1 for a friendly soldier.
    AI& idle_soldier(glm::vec3 feet, int faction = 2) {
        return soldier("Guard_Rifleman", feet, 180.0f, [faction](AI& ai) {
            ai.spawned = true;
            ai.factionNum = faction;
        });
    }
    // Distance from the soldier's eye to the player's reference point.
    float hearing_distance(const AI& ai) const {
        // The reference point lies a quarter of the capsule's height above the body's position,
        // along its own up axis. Range tests depend on this matching the point the soldier
        // measures to.
        const engine::Transform& b = body->transform();
        return glm::distance(ai.eye_point(),
                             b.position() + b.up() * 0.25f * walker->capsule_height());
    }
};

struct HearingCase {
    const char* name;
    float range_offset;  // listenRange = hearing distance + this
    bool silenced;
    bool heard;
};

class Hearing : public Perception, public ::testing::WithParamInterface<HearingCase> {};

TEST_P(Hearing, ShotsAreHeardOnlyInsideListenRangeAndNeverWhenSilenced) {
    // A wall between them: whatever is perceived is heard, not seen.
    wall({0.0f, 0.0f, 5.0f}, {6.0f, 4.0f, 0.5f});
    AI& ai = idle_soldier({0.0f, 0.0f, 10.0f});
    frames(2);
    // Derived from the measured distance so that the offset alone decides: 0.01 more is heard,
    // while a range exactly equal to the distance is not.
    ai.listenRange = hearing_distance(ai) + GetParam().range_offset;
    player_fires(GetParam().silenced);
    // CanSeeTarget also returns true for a shot that was only heard, so with the wall in place its
    // result has to agree with heardPlayer.
    EXPECT_EQ(ai.CanSeeTarget(), GetParam().heard);
    EXPECT_EQ(ai.heardPlayer, GetParam().heard);
    if (GetParam().heard) {
        EXPECT_FLOAT_EQ(ai.timeout, now() + 6.0f);
    }
}

// SilencedClose has 20 m of range to spare, which leaves the silencer as the only reason for not
// hearing.
INSTANTIATE_TEST_SUITE_P(Ranges, Hearing,
                         ::testing::Values(HearingCase{"JustInside", 0.01f, false, true},
                                           HearingCase{"ExactlyAtRange", 0.0f, false, false},
                                           HearingCase{"Beyond", -1.0f, false, false},
                                           HearingCase{"SilencedClose", 20.0f, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Perception, AShotOlderThanTwoSecondsIsNotHeard) {
    wall({0.0f, 0.0f, 5.0f}, {6.0f, 4.0f, 0.5f});
    AI& ai = idle_soldier({0.0f, 0.0f, 10.0f});
    player_fires();
    // Just past the two-second limit. No sight test runs before this, so the shot had no earlier
    // chance to be noticed.
    seconds(2.1);
    EXPECT_FALSE(ai.CanSeeTarget());
    EXPECT_FALSE(ai.heardPlayer);
}

TEST_F(Perception, HearingIsSkippedWhileTheSoldierHasHeardThePlayer) {
    wall({0.0f, 0.0f, 5.0f}, {6.0f, 4.0f, 0.5f});
    AI& ai = idle_soldier({0.0f, 0.0f, 10.0f});
    frames(2);
    player_fires();
    ASSERT_TRUE(ai.CanSeeTarget());
    const float first_timeout = ai.timeout;
    // A second is enough to tell the two apart: a renewed timeout would lie one second later than
    // first_timeout, yet the first alert of six seconds is still running.
    seconds(1.0);
    player_fires();
    // The second shot neither counts as perception nor renews the timeout.
    EXPECT_FALSE(ai.CanSeeTarget());
    EXPECT_FLOAT_EQ(ai.timeout, first_timeout);
}

TEST_F(Perception, AWallBlocksTheSightLineAndTheOpenStreetDoesNot) {
    AI& ai = idle_soldier({0.0f, 0.0f, 10.0f});
    frames(2);
    EXPECT_TRUE(ai.CanSeeTarget());
    EXPECT_FALSE(ai.sightBlocked);
    // A clear sight line also records which collider was hit, here the one on the player's body.
    EXPECT_EQ(ai.targetCol.get(), body->get_component<engine::Collider>());

    // Neither soldier nor player moves between the two calls, so the wall is all that can change
    // the result.
    wall({0.0f, 0.0f, 5.0f}, {6.0f, 4.0f, 0.5f});
    frames(1);
    EXPECT_FALSE(ai.CanSeeTarget());
    EXPECT_TRUE(ai.sightBlocked);
}

struct PostCase {
    const char* name;
    float gap;  // from the sight line to the post's side, in radii of the soldier's capsule
    bool blocks;
};

class SightCast : public Perception, public ::testing::WithParamInterface<PostCase> {};

// The player's body is looked for with a sphere half as wide as the soldier's own capsule: a
// thin post that a ray would pass blocks it, one a little farther off does not.
TEST_P(SightCast, ThePlayersBodyIsSoughtWithASphereOfHalfTheSoldiersRadius) {
    AI& ai = idle_soldier({0.0f, 0.0f, 10.0f});
    constexpr float kPostWidth = 0.1f;
    // The sphere's radius is half the capsule's. A gap of 0.25 radii is inside it and blocks; 0.75
    // is outside and does not.
    const float gap = GetParam().gap * ai.capsule->radius;
    // Shifted by half the post's width so that its near side, not its centre, lies exactly gap
    // away from the sight line.
    wall({gap + kPostWidth / 2.0f, 0.0f, 5.0f}, {kPostWidth, 4.0f, kPostWidth});
    frames(2);
    EXPECT_EQ(ai.CanSeeTarget(), !GetParam().blocks);
    EXPECT_EQ(ai.sightBlocked, GetParam().blocks);
}

INSTANTIATE_TEST_SUITE_P(Gaps, SightCast,
                         ::testing::Values(PostCase{"InsideTheSphere", 0.25f, true},
                                           PostCase{"OutsideTheSphere", 0.75f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Perception, SightNeedsTheTargetWithinTheAttackRangeInclusive) {
    AI& ai = idle_soldier({0.0f, 0.0f, 10.0f});
    frames(2);
    // Called only to fill in targetDistance, which the next line uses as the range; the result
    // doesn't matter.
    ai.CanSeeTarget();
    ai.attackRangeAmt = ai.targetDistance;
    EXPECT_TRUE(ai.CanSeeTarget());
    ai.attackRangeAmt = ai.targetDistance - 0.01f;
    EXPECT_FALSE(ai.CanSeeTarget());
    // sightBlocked is also set when the target is merely out of range, even with nothing standing
    // in between.
    EXPECT_TRUE(ai.sightBlocked);
}

TEST_F(Perception, AFriendlySoldierNeverSeesOrHearsThePlayerUntilAttacked) {
    AI& ai = idle_soldier({0.0f, 0.0f, 10.0f}, 1);
    frames(2);
    player_fires();
    EXPECT_FALSE(ai.CanSeeTarget());
    EXPECT_FALSE(ai.heardPlayer);
    // The friendly soldier ignored both the open view and the shot; this flag alone makes the same
    // scene count as seen.
    ai.playerAttacked = true;
    EXPECT_TRUE(ai.CanSeeTarget());
}

struct LeanCase {
    const char* name;
    float distance;  // soldier's eye to the player's reference point, metres
    float lean;
    bool pivot;  // the sight test aims at the lean pivot
};

class LeanSwitch : public Perception, public ::testing::WithParamInterface<LeanCase> {};

TEST_P(LeanSwitch, TheSightTestTakesTheLeanPivotOfALeaningPlayerBeyondTwoUnitsAndWithinRange) {
    // A lean pivot beside the body, with its collider, as the rig's movement places it.
    engine::GameObject& pivot = engine.create_object("Lean Pivot", body);
    pivot.set_layer(20);
    pivot.transform().set_local_position({0.5f, 0.5f, 0.0f});
    auto& lean_collider = pivot.add_component<engine::SphereCollider>();
    lean_collider.radius = 0.2f;
    walker->lean_pivot = &pivot;
    walker->lean_collider = &lean_collider;
    // Keeps the walker from running its own update, so lean_amount stays at the value written by
    // the test.
    walker->set_enabled(false);
    walker->lean_amount = GetParam().lean;

    // The soldier stands so that its eye is exactly `distance` from the reference point.
    const glm::vec3 ref = body->transform().position() + glm::vec3(0.0f, 0.5f, 0.0f);
    // Height difference between the reference point and a soldier's eye at 1.55. With the wanted
    // distance as hypotenuse, the square root below gives the horizontal leg dz.
    const float dy = ref.y - 1.55f;
    const float dz = std::sqrt(GetParam().distance * GetParam().distance - dy * dy);
    AI& ai = idle_soldier({0.0f, 0.0f, ref.z + dz});
    frames(2);
    // Checks the geometry before the behaviour: if the eye height or capsule changes, the test
    // stops here instead of failing on a wrong target.
    ASSERT_NEAR(hearing_distance(ai), GetParam().distance, 1e-3f);

    const bool seen = ai.CanSeeTarget();
    EXPECT_EQ(ai.target.get() == &pivot, GetParam().pivot);
    if (GetParam().pivot) {
        EXPECT_TRUE(seen);
        EXPECT_TRUE(ai.pursueTarget);
        // The pivot itself is the point aimed at, so no eye height may be added to it.
        EXPECT_FLOAT_EQ(ai.targetEyeHeight, 0.0f);
    } else {
        EXPECT_EQ(ai.target.get(), body);
    }
}

// Each failing case breaks one condition: 1.5 is under two units, a lean of 0.05 is too slight,
// and 35 is beyond the attack range.
INSTANTIATE_TEST_SUITE_P(Cases, LeanSwitch,
                         ::testing::Values(LeanCase{"LeaningFar", 6.0f, 1.0f, true},
                                           LeanCase{"LeaningClose", 1.5f, 1.0f, false},
                                           LeanCase{"UprightFar", 6.0f, 0.05f, false},
                                           LeanCase{"LeaningBeyondAttackRange", 35.0f, 1.0f,
                                                    false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Perception, TheTargetReturnsToTheBodyWhenThePlayerStopsLeaning) {
    engine::GameObject& pivot = engine.create_object("Lean Pivot", body);
    pivot.transform().set_local_position({0.5f, 0.5f, 0.0f});
    walker->lean_pivot = &pivot;
    walker->set_enabled(false);
    walker->lean_amount = 1.0f;
    AI& ai = idle_soldier({0.0f, 0.0f, 8.0f});
    frames(2);
    ai.CanSeeTarget();
    ASSERT_EQ(ai.target.get(), &pivot);
    // Only the lean changes between the two calls, so the choice of target has to be made anew
    // each time and not kept from the first.
    walker->lean_amount = 0.0f;
    ai.CanSeeTarget();
    EXPECT_EQ(ai.target.get(), body);
}

TEST_F(Perception, AHunterIsPointedAtThePlayerOnEveryCallWithoutHearing) {
    AI& ai = idle_soldier({0.0f, 0.0f, 10.0f});
    ai.huntPlayer = true;
    frames(2);
    // Cleared so that the assertion on target below can pass only if this one call points the
    // hunter at the player again.
    ai.target = nullptr;
    player_fires();
    EXPECT_TRUE(ai.CanSeeTarget());
    EXPECT_EQ(ai.target.get(), body);
    EXPECT_FALSE(ai.heardPlayer);
}

TEST_F(Perception, SearchTargetRunsAtTheTargetAndClearsTheTimeoutWithoutOne) {
    AI& ai = idle_soldier({0.0f, 0.0f, 10.0f});
    frames(2);
    ai.SearchTarget({});
    EXPECT_FLOAT_EQ(ai.speedAmt, ai.runSpeed);
    // Compared on the flat with half a metre of slack, since the agent's destination need not
    // match the player's position exactly.
    EXPECT_NEAR(flat_distance(ai.agent->destination(), body->transform().position()), 0.0f, 0.5f);

    // Any value other than zero would do; it makes the clearing by SearchTarget visible.
    ai.timeout = 50.0f;
    ai.target = nullptr;
    ai.SearchTarget({});
    EXPECT_FLOAT_EQ(ai.timeout, 0.0f);
}

TEST_F(Perception, TheOverlayDrawsTheEyeLineRangesAndBehaviourWhenDebugDrawingIsOn) {
    // Covers x from 0.5 to 2.5 at z = 5. The line from the soldier at x = 3 crosses there at 1.5
    // and is blocked; the one from x = -3 crosses at -1.5 and is clear.
    wall({1.5f, 0.0f, 5.0f}, {2.0f, 4.0f, 0.5f});
    AI& clear = idle_soldier({-3.0f, 0.0f, 10.0f});
    AI& blocked = idle_soldier({3.0f, 0.0f, 10.0f});
    frames(2);
    clear.CanSeeTarget();
    blocked.CanSeeTarget();
    auto* render = engine.system<engine::RenderSystem>();
    engine.draw_gizmos();
    EXPECT_TRUE(render->debug_shapes().empty()) << "off by default";

    render->set_debug_draw(true);
    frames(1);
    clear.CanSeeTarget();
    blocked.CanSeeTarget();
    engine.draw_gizmos();
    int green = 0;
    int red = 0;
    int labels = 0;
    int ranges = 0;
    for (const engine::DebugShape& s : render->debug_shapes()) {
        if (s.kind == engine::DebugShape::Kind::Line) {
            green += s.color == glm::vec4(0, 1, 0, 1) ? 1 : 0;
            red += s.color == glm::vec4(1, 0, 0, 1) ? 1 : 0;
        }
        // Both soldiers come from the same prefab, so the radii of one serve to recognise the
        // spheres of both. Two ranges for two soldiers give the four expected below.
        if (s.kind == engine::DebugShape::Kind::Sphere)
            ranges += s.radius == clear.listenRange || s.radius == clear.attackRangeAmt ? 1 : 0;
        labels += s.kind == engine::DebugShape::Kind::Text && !s.text.empty() ? 1 : 0;
    }
    // One clear line in green and one blocked line in red, matched by exact colour, so a changed
    // overlay colour fails here too.
    EXPECT_EQ(green, 1);
    EXPECT_EQ(red, 1);
    EXPECT_EQ(ranges, 4);
    EXPECT_EQ(labels, 2);
}

}  // namespace
}  // namespace kw::soldiers::testing
