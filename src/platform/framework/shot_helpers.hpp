#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "platform/engine/core/handle.hpp"
#include "platform/engine/render/effects.hpp"

namespace kw::engine {
class Component;
class Engine;
class GameObject;
class Random;
struct RaycastHit;
}  // namespace kw::engine

namespace kw::framework {

// `direction` (unit) turned by a random angle of at most `degrees` (>= 0) in a random
// direction; exactly `direction`, drawing nothing, when `degrees` is 0.
glm::vec3 spread_direction(glm::vec3 direction, float degrees, engine::Random& random);
// Activates `flash` and deactivates it `seconds` later through a call scheduled on `owner`.
void show_flash(engine::Component& owner, const engine::Ref<engine::GameObject>& flash,
                float seconds);
// Plays `clip` once on the owner object's audio source (added, positional, if missing), at
// `volume_scale` (>= 0) of the source's volume. Nothing for an empty name.
void play_clip_once(engine::Component& owner, const std::string& clip, float volume_scale = 1.0f);
// Plays `clip` once from a new object named `name` at `position`, removed when the clip has
// played (at once for a missing sound); returns that object, nullptr for an empty name.
engine::GameObject* play_clip_at(engine::Engine& engine, const std::string& clip,
                                 glm::vec3 position, const std::string& name);
// Leaves a burst of particles where a shot struck (nothing in an engine without rendering).
void show_burst(engine::Engine& engine, engine::Burst kind, const engine::RaycastHit& hit);

}  // namespace kw::framework
