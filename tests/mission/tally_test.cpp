/*
 * Fires one shot at rows of soldiers and reads the mission tally, then checks the accuracy
 * percentage apart from any scene. The scene cases share one fixture, so each builds its own
 * soldiers and gun, clears the tally just before firing and destroys the root objects before the
 * next case starts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat_scene.hpp"
#include "mission/mission_tally.hpp"

namespace kw::mission::testing {
namespace {

TEST_F(CombatScene, EachShotCountsOnceAsAHitAndAsAHeadShotAndEachDeathAsAKill) {
    struct Case {
        const char* name;
        std::vector<float> hit_points;  // soldiers 3 m apart along the shot
        float x;                        // of the soldiers: off the line of fire when not 0
        float aim_height;
        int pellets;
        int hits;
        int head_shots;
        int kills;
    };
    // The tally counts shots that hit, not bodies or pellets: one bullet through two heads and
    // three pellets on one head both give a single hit and a single head shot.
    const Case cases[] = {
        {"one shot through two heads", {500.0f, 100.0f}, 0.0f, kHeadHeight, 1, 1, 1, 1},
        {"three pellets on one head", {2000.0f}, 0.0f, kHeadHeight, 3, 1, 1, 0},
        {"a body hit", {250.0f}, 0.0f, kBodyHeight, 1, 1, 0, 0},
        {"a miss", {100.0f}, 5.0f, kHeadHeight, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < c.hit_points.size(); ++i) {
            soldier("S", {c.x, 0.0f, 3.0f * static_cast<float>(i)}).hit_points = c.hit_points[i];
        }
        framework::WeaponBehavior& weapon = gun(c.aim_height);
        weapon.bullets_per_shot = c.pellets;
        frames(1);
        // Cleared after the set-up frame, so nothing counted there can mix with the one shot.
        mission_tally() = MissionTally{};
        weapon.fire();
        frames(2);
        const MissionTally& tally = mission_tally();
        EXPECT_EQ(tally.shots, 1);
        EXPECT_EQ(tally.hits, c.hits);
        EXPECT_EQ(tally.head_shots, c.head_shots);
        EXPECT_EQ(tally.kills, c.kills);
        for (engine::GameObject* o : game.roots())
            game.destroy(*o);
        frames(1);
        // The kill camera must be made anew, since the loop above destroys the roots.
        kill_camera = &game.create_object("KillCamera");
        kill_camera->set_active(false);
    }
}

TEST(MissionTally, AccuracyIsRoundedAndWaitsForTheFirstShot) {
    struct Case {
        int shots;
        int hits;
        std::optional<int> percent;
    };
    // 1 of 8 is 12.5 and rounds up to 13; 1 of 200 is exactly 0.5 and gives 1, while 1 of 201
    // falls just below and gives 0. Without shots there is no percentage.
    for (const Case& c : {Case{0, 0, std::nullopt}, Case{3, 2, 67}, Case{8, 1, 13}, Case{200, 1, 1},
                          Case{201, 1, 0}, Case{14, 14, 100}}) {
        MissionTally tally;
        tally.shots = c.shots;
        tally.hits = c.hits;
        EXPECT_EQ(tally.accuracy_percent(), c.percent) << c.hits << " of " << c.shots;
    }
}

}  // namespace
}  // namespace kw::mission::testing
