#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <vector>

namespace kw::engine {
class Engine;
class GameObject;
class Random;
}  // namespace kw::engine

namespace kw::autopilot {

// Another place to look from, within a short walk of the body on the floor it stands on: in
// one of sixteen directions, as far as the way is open at knee and chest height and the floor
// runs on under it, stopping short of the wall (a parapet: the place to look over) or of the
// edge, so the walk neither bumps into a wall nor steps off a roof. The place farthest from
// every place already stood on wins (a seeded shuffle breaks ties). Nothing when every way is
// closed.
std::optional<glm::vec3> next_vantage(engine::Engine& engine, const engine::GameObject& body,
                                      const std::vector<glm::vec3>& visited,
                                      engine::Random& random);

}  // namespace kw::autopilot
