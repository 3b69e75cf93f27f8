#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/navigation/nav_build_input.hpp"

namespace kw::engine {

// Reads a scene's "navigation" settings block: an object with any of agent_radius,
// agent_height, max_climb, max_slope, cell_size, cell_height, min_region_area (numbers) and
// tile_size (an integer); missing keys keep their defaults. Throws std::invalid_argument for
// an unknown key, a wrong type or values a mesh cannot be built from.
NavSettings read_navigation_settings(const nlohmann::json& block);

}  // namespace kw::engine
