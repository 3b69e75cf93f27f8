#pragma once

#include <vector>

#include "platform/window/shape_meshes.hpp"

namespace kw::engine {
class Engine;
class Transform;
}  // namespace kw::engine

namespace kw::window {

// Sliders that stand in the world instead of on a canvas (a soldier's health bar) as unlit
// boxes facing the camera at `eye`: a dark plate, and in front of it the filled share from the
// left. Appends to `out`; sliders under a canvas or with a RectTransform are the UI's.
void world_bars(const engine::Engine& engine, const engine::Transform& eye,
                std::vector<ShapeInstance>& out);

}  // namespace kw::window
