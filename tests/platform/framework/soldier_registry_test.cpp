/*
 * Checks which target SoldierRegistry picks for a searching soldier and what it writes back to
 * that soldier. Cases place soldiers, and sometimes a player, along the z axis from a searcher at
 * the origin, so the size of z is the distance. A search weighs hostility, range, stance and
 * distance, then returns a transform or null and updates the searcher's target fields.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat_fixtures.hpp"
#include "platform/framework/fps_walker.hpp"

namespace kw::framework::testing {
namespace {

class ClosestTarget : public CombatScene {
protected:
    // The searcher stands at the origin; range 30 unless a case says otherwise.
    TestSoldier& searcher(int faction) {
        TestSoldier& s = soldier("Searcher", {0, 0, 0}, faction);
        registry().register_soldier(s);
        return s;
    }
    TestSoldier& other(const std::string& name, float z, int faction) {
        TestSoldier& s = soldier(name, {0, 0, z}, faction);
        s.eye = 0.6f;
        registry().register_soldier(s);
        return s;
    }
    FPSWalker& player_at(float z) {
        FPSPlayer& p = player({0, 0, z});
        // The walker carries the crouched and prone flags that the stance cases set.
        return p.game_object().add_component<FPSWalker>();
    }
    engine::Transform* search(TestSoldier& s, float range = 30.0f) {
        return registry().find_closest_target(s.game_object(), range, s.faction_num);
    }
};

struct FactionCase {
    int searcher, other;
    bool hostile;
};

class FactionTable : public ClosestTarget, public ::testing::WithParamInterface<FactionCase> {};

TEST_P(FactionTable, OnlyHostileFactionsBecomeCandidates) {
    const FactionCase& c = GetParam();
    TestSoldier& s = searcher(c.searcher);
    TestSoldier& o = other("Other", 10, c.other);
    engine::Transform* found = search(s);
    if (c.hostile) {
        EXPECT_EQ(found, &o.transform());
        EXPECT_EQ(s.target_transform, &o.transform());
        EXPECT_EQ(s.target_link, &o);
        EXPECT_FLOAT_EQ(s.target_eye, 0.6f);
        // The last visible point is the target's position raised by its eye height: (0, 0, 10)
        // with an eye of 0.6 gives (0, 0.6, 10).
        EXPECT_NEAR(glm::distance(s.last_visible, glm::vec3(0, 0.6f, 10)), 0.0f, 1e-5f);
    } else {
        EXPECT_EQ(found, nullptr);
        EXPECT_EQ(s.target_transform, nullptr);
        EXPECT_EQ(s.target_link, nullptr);
    }
}

// Soldiers of the same faction are not hostile. Faction 3 attacks even the otherwise unused 7,
// while a searcher of faction 4 attacks neither 1 nor 2.
INSTANTIATE_TEST_SUITE_P(Pairs, FactionTable,
                         ::testing::Values(FactionCase{1, 1, false}, FactionCase{1, 2, true},
                                           FactionCase{1, 3, true}, FactionCase{2, 1, true},
                                           FactionCase{2, 2, false}, FactionCase{2, 3, true},
                                           FactionCase{3, 1, true}, FactionCase{3, 2, true},
                                           FactionCase{3, 3, false}, FactionCase{3, 7, true},
                                           FactionCase{4, 1, false}, FactionCase{4, 2, false}));

struct StanceCase {
    const char* name;
    float distance;
    bool crouched, prone, heard;
    bool finds_player;
};

class PlayerDetection : public ClosestTarget, public ::testing::WithParamInterface<StanceCase> {};

// Range 30, sneak_range_mod 0.4: crouched within 12 m, prone within 9 m, unless heard.
TEST_P(PlayerDetection, SneakingShrinksTheRangeUntilTheSoldierHasHeardThePlayer) {
    const StanceCase& c = GetParam();
    TestSoldier& s = searcher(2);
    s.heard = c.heard;
    s.target_link = &s;  // a stale soldier target that finding the player clears
    FPSWalker& walker = player_at(c.distance);
    // The frame comes before the stance flags are set, so the walker's own update cannot change
    // them ahead of the search.
    run(1);
    walker.crouched = c.crouched;
    walker.prone = c.prone;
    engine::Transform* found = search(s);
    engine::Transform* body = &walker.transform();
    EXPECT_EQ(found == body, c.finds_player);
    EXPECT_EQ(s.target_transform == body, c.finds_player);
    if (c.finds_player) {
        EXPECT_EQ(s.target_link, nullptr);
        EXPECT_FLOAT_EQ(s.target_eye, 0.25f * walker.capsule_height());
    }
}

// The range itself is excluded: a standing player at 30 is not found. Having been heard restores
// the full range, so a crouched player at 13 is found despite the limit of 12. The last case has
// both flags set at 11, inside the crouched limit but outside the prone limit of 9, so being found
// shows that the crouched limit applied.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerDetection,
    ::testing::Values(StanceCase{"StandingNear", 20, false, false, false, true},
                      StanceCase{"StandingAtRange", 30, false, false, false, false},
                      StanceCase{"CrouchedInside", 11, true, false, false, true},
                      StanceCase{"CrouchedOutside", 13, true, false, false, false},
                      StanceCase{"CrouchedOutsideHeard", 13, true, false, true, true},
                      StanceCase{"ProneInside", 8, false, true, false, true},
                      StanceCase{"ProneOutside", 10, false, true, false, false},
                      StanceCase{"ProneOutsideHeard", 10, false, true, true, true},
                      StanceCase{"CrouchedIsTestedBeforeProne", 11, true, true, false, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The player stands at distance 1 and is still passed over. The enemy added at 20 proves that the
// search itself works for this searcher and that the nearer player does not block it.
TEST_F(ClosestTarget, FactionOneSearcherNeverGetsThePlayer) {
    TestSoldier& s = searcher(1);
    player_at(1);
    run(1);
    EXPECT_EQ(search(s), nullptr);
    EXPECT_EQ(s.target_transform, nullptr);
    TestSoldier& opponent = other("Enemy", 20, 2);
    EXPECT_EQ(search(s), &opponent.transform());
}

// The nearest soldier at 6 wins although it was registered after others. With it inactive, First
// and Tie are both at distance 10 on opposite sides, and the earlier registration is kept. Beyond,
// at 31, is out of range.
TEST_F(ClosestTarget, NearestCandidateWinsOnlyWhenStrictlyNearer) {
    TestSoldier& s = searcher(2);
    TestSoldier& first = other("First", 10, 1);
    other("Tie", -10, 1);
    TestSoldier& nearer = other("Nearer", 6, 3);
    other("Beyond", 31, 1);
    EXPECT_EQ(search(s), &nearer.transform());
    nearer.game_object().set_active(false);
    EXPECT_EQ(search(s), &first.transform()) << "ties keep the first registered";
}

TEST_F(ClosestTarget, PlayerIsPreferredOnlyWhenStrictlyNearerThanTheBestSoldier) {
    TestSoldier& s = searcher(2);
    TestSoldier& opponent = other("Enemy", -10, 1);
    FPSWalker& walker = player_at(10);
    run(1);
    EXPECT_EQ(search(s), &opponent.transform()) << "equal distance: the soldier";
    // Moving the player from 10 to 9 is enough to beat the soldier at 10.
    walker.transform().set_position({0, 0, 9});
    EXPECT_EQ(search(s), &walker.transform());
}

// All three others are of a hostile faction, so only their state or distance can rule them out.
// The one at exactly 30 shows that the range limit is exclusive for soldiers too.
TEST_F(ClosestTarget, SkipsItselfInactiveDestroyedAndOutOfRangeSoldiers) {
    TestSoldier& s = searcher(3);
    TestSoldier& gone = other("Gone", 2, 1);
    TestSoldier& off = other("Off", 3, 1);
    other("AtRange", 30, 1);
    engine.destroy(gone.game_object());
    off.game_object().set_active(false);
    EXPECT_EQ(search(s), nullptr);
    // The search is made both right after destroy() and after a frame, so a destroyed soldier must
    // be skipped at either moment.
    run(1);
    EXPECT_EQ(search(s), nullptr);
}

TEST_F(CombatScene, RegisteringTwiceKeepsOneEntryAndUnregisteringRemovesIt) {
    TestSoldier& a = soldier("A", {0, 0, 0});
    SoldierRegistry& reg = registry();
    reg.register_soldier(a);
    reg.register_soldier(a);
    EXPECT_EQ(reg.soldiers.size(), 1u);
    reg.unregister_soldier(a);
    // One unregister call has to be enough after two registrations; a duplicate entry would leave
    // the soldier in the list.
    EXPECT_FALSE(reg.contains(a));
}

}  // namespace
}  // namespace kw::framework::testing
