#pragma once

#include <string>

#include "level_tool/city_plan.hpp"

namespace kw::level_tool {

// The prefab file of `root` in the scene-file format: every box an object with a box collider
// (its navigation role) and a box renderer, on the scenery layer. One object per line, numbers
// with at most two decimals, so the same tree always gives the same bytes.
std::string write_prefab(const Node& root);

}  // namespace kw::level_tool
