#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "platform/engine/core/handle.hpp"

namespace kw::engine {
class Engine;
class GameObject;
}  // namespace kw::engine

namespace kw::autopilot {

// Where the player's eye is and what it takes in: the view camera's pose and field of view.
struct Eye {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float vertical_fov = 60.0f;  // degrees
    float aspect = 16.0f / 9.0f;
};

// A soldier on screen: the point to aim at (the head when its line is clear, else the chest),
// where the chest is, and the distance to the point in metres.
struct Sighting {
    engine::Ref<engine::GameObject> soldier;
    glm::vec3 point{0.0f};
    glm::vec3 chest{0.0f};
    bool head = false;
    float distance = 0.0f;
};

// The view camera's eye, or nothing while no camera is up.
std::optional<Eye> eye_of(const engine::Engine& engine);

// True when `point` lies inside the eye's view.
bool in_view(const Eye& eye, glm::vec3 point);

// Soldiers ("Guard" and "Killed": their uniforms) standing inside the view, no farther
// than `max_distance` metres, whose head or chest a ray from the eye reaches with nothing solid
// in between. Other people do not hide a target: a shot passes through them. `body` is the
// player's own body, which the eye sits in.
std::vector<Sighting> visible_soldiers(engine::Engine& engine, const Eye& eye,
                                       const engine::GameObject* body, float max_distance);

// Whether a ray from the eye to `point` on `soldier` meets nothing solid but people first.
bool line_clear(engine::Engine& engine, glm::vec3 from, glm::vec3 point,
                const engine::GameObject& soldier, const engine::GameObject* body);

}  // namespace kw::autopilot
