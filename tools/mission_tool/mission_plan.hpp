#pragma once

#include <string>
#include <vector>

#include "mission_tool/world_boxes.hpp"

namespace kw::mission_tool {

struct Soldier {
    std::string prefab;  // a soldier template
    Vec3 feet;
    double yaw = 0;  // degrees about Y
    int route = -1;  // index into MissionPlan::routes when it patrols
};

struct MissionPlan {
    int level = 0;
    Vec3 start;  // where the player's body goes: feet on a roof plus the capsule's half height
    double start_yaw = 0;
    double start_pitch = 0;  // degrees, positive looks down
    std::vector<Soldier> soldiers;
    std::vector<std::vector<Vec3>> routes;
    std::vector<Vec3> medics;
    // Every soldier's range (m) of spotting a standing player and of hearing a shot.
    double spot_range = 30;
    double hearing_range = 30;
};

// The missions (state/levels.hpp): the first city's, then the second city's. The same cities
// give the same missions.
std::vector<MissionPlan> plan_missions(const WorldBoxes& first_city, const WorldBoxes& second_city);

}  // namespace kw::mission_tool
