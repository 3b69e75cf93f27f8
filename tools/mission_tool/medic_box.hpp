#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "mission_tool/world_boxes.hpp"

namespace kw::mission_tool {

// A medic pick-up: a small red trigger box tagged "MedicBox", its centre at `at`.
nlohmann::ordered_json medic_box(const std::string& name, const Vec3& at);

// Half the pick-up's edge: its centre stands this far above the floor.
inline constexpr double kMedicHalf = 0.25;

}  // namespace kw::mission_tool
