/*
 * Checks the mission planner's output for the shipped cities. shipped_plans() builds the plans
 * afresh from the first two cities; the tests compare the JSON written from them with the prefab
 * files, measure how soldiers, patrols, distances and ranges grow over the levels, and check that
 * the opening view meets the soldiers ahead. A planner or city change that alters the written
 * missions therefore needs the prefabs regenerated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>

#include "level_tool/city_plan.hpp"
#include "mission/kill_target.hpp"
#include "mission_tool/arena_writer.hpp"
#include "mission_tool/mission_plan.hpp"
#include "mission_tool/missions_writer.hpp"

namespace kw::mission_tool {
namespace {

std::vector<MissionPlan> shipped_plans() {
    const auto cities = level_tool::shipped_cities();
    return plan_missions(WorldBoxes(level_tool::plan_city(cities.at(0))),
                         WorldBoxes(level_tool::plan_city(cities.at(1))));
}

TEST(MissionTool, TheCommittedPrefabsAreTheToolsOutput) {
    const std::pair<const char*, std::string> files[] = {
        {"Missions.json", write_missions(shipped_plans())}, {"WaveArena.json", write_arena()}};
    for (const auto& [name, made] : files) {
        std::ifstream in(std::string(KESTREL_ASSET_DIR) + "/prefabs/" + name, std::ios::binary);
        std::stringstream committed;
        committed << in.rdbuf();
        // Bytes are compared, and binary mode keeps line endings untranslated; a file that can't
        // be opened reads as empty and differs. With the comparison inside EXPECT_TRUE, a failure
        // doesn't print both whole files.
        EXPECT_TRUE(committed.str() == made)
            << name << " differs; regenerate with: kestrel_mission_tool assets/prefabs";
    }
}

TEST(MissionTool, LaterLevelsAskMoreOfThePlayer) {
    const auto plans = shipped_plans();
    // An assertion, since the blocks below index the plans up to level 20.
    ASSERT_EQ(plans.size(), 20u);
    // Measured on the ground plane, leaving out the height of the start.
    auto farthest = [](const MissionPlan& plan) {
        double far = 0;
        for (const auto& s : plan.soldiers)
            far = std::max(far, std::hypot(s.feet.x - plan.start.x, s.feet.z - plan.start.z));
        return far;
    };
    auto count = [](const MissionPlan& plan, auto pick) {
        return std::count_if(plan.soldiers.begin(), plan.soldiers.end(), pick);
    };
    for (const auto& plan : plans) {
        SCOPED_TRACE(plan.level);
        // Strictly more soldiers than the kill target, so the target can be met with at least one
        // left.
        EXPECT_GT(static_cast<int>(plan.soldiers.size()), mission::KillTarget(plan.level));
        EXPECT_EQ(plan.medics.size(), 1u);
    }
    // First and last block of five: more soldiers, more of them walking, farther away.
    auto block = [&](int from, auto measure) {
        // Levels count from 1 and the list from 0, so block(16, ...) adds plans 15 to 19. Both
        // blocks hold five levels, so their sums compare like averages.
        double sum = 0;
        for (int level = from; level < from + 5; ++level)
            sum += measure(plans[static_cast<std::size_t>(level - 1)]);
        return sum;
    };
    auto patrols = [&](const MissionPlan& p) {
        return static_cast<double>(count(p, [](const Soldier& s) { return s.route >= 0; }));
    };
    auto soldiers = [](const MissionPlan& p) { return static_cast<double>(p.soldiers.size()); };
    EXPECT_GT(block(16, patrols), block(1, patrols));
    EXPECT_GT(block(16, soldiers), block(1, soldiers));
    EXPECT_GT(block(16, farthest), block(1, farthest));
    EXPECT_GT(plans.back().spot_range, plans.front().spot_range);
    EXPECT_GT(plans.back().hearing_range, plans.front().hearing_range);
}

// The first view looks down from the roof so that the soldiers ahead stand in the middle of the
// screen, not at its bottom edge: within 10 degrees of its centre, a third of the 30 degrees
// from the centre to the edge of the camera's 60 degree view.
TEST(MissionTool, EveryStartLooksDownAtTheSoldiersAhead) {
    constexpr double kEye = 0.75;  // above the start, which is the body's centre
    constexpr double kChest = 1.1;
    auto degrees = [](double radians) { return radians * 180.0 / std::numbers::pi; };
    for (const auto& plan : shipped_plans()) {
        SCOPED_TRACE(plan.level);
        EXPECT_GT(plan.start_pitch, 0.0);
        int ahead = 0;
        for (const auto& s : plan.soldiers) {
            const double dx = s.feet.x - plan.start.x;
            const double dz = s.feet.z - plan.start.z;
            // Bearings run from +Z towards +X. The remainder folds the difference into -180 to
            // 180, so a bearing of 10 against a yaw of 350 gives 20 and not -340; soldiers over 40
            // degrees to either side are skipped.
            if (std::abs(std::remainder(degrees(std::atan2(dx, dz)) - plan.start_yaw, 360.0)) > 40)
                continue;
            ++ahead;
            // Angle down from the eye to the chest: with the start at 10.35, feet at 0 and 10 m
            // between them, the drop is 10.35 + 0.75 - 1.1 = 10 and the angle 45 degrees, so a
            // pitch between 35 and 55 passes.
            const double below =
                degrees(std::atan2(plan.start.y + kEye - s.feet.y - kChest, std::hypot(dx, dz)));
            EXPECT_LT(std::abs(below - plan.start_pitch), 10.0)
                << "soldier at " << s.feet.x << ", " << s.feet.z;
        }
        // With no soldier ahead, the loop would have checked no angle at all.
        EXPECT_GE(ahead, 1);
    }
}

}  // namespace
}  // namespace kw::mission_tool
