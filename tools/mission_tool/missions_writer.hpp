#pragma once

#include <string>
#include <vector>

#include "mission_tool/mission_plan.hpp"

namespace kw::mission_tool {

// The "Missions" prefab: one inactive group per level with its "Start" marker first, its
// "Soldiers" second, then its patrol routes and medic boxes.
std::string write_missions(const std::vector<MissionPlan>& plans);

}  // namespace kw::mission_tool
