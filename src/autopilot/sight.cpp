/*
 * Finds the soldiers the player could shoot at from the current camera. An Eye taken by eye_of
 * goes to visible_soldiers, which tests points on each tagged soldier with in_view and then
 * line_clear, so rays are cast just for points on screen. Nothing is kept between calls, so an Eye
 * must be taken again once the camera moves.
 */
#include "autopilot/sight.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/framework/character_damage.hpp"
#include "platform/framework/player_rig.hpp"

namespace kw::autopilot {
namespace {

constexpr const char* kSoldierTags[] = {"Guard", "Killed"};
// A hit this close behind the aimed point still counts as reaching it.
constexpr float kReachSlack = 0.3f;

// Searches depth first and does not test the soldier's own tag; on null the caller estimates the
// height instead.
const engine::GameObject* head_of(const engine::GameObject& soldier) {
    for (const engine::Transform* child : soldier.transform().children()) {
        if (child->game_object().compare_tag("Head"))
            return &child->game_object();
        if (const engine::GameObject* below = head_of(child->game_object()))
            return below;
    }
    return nullptr;
}

}  // namespace

std::optional<Eye> eye_of(const engine::Engine& engine) {
    const engine::Camera* camera = engine::view_camera(engine);
    if (camera == nullptr)
        return std::nullopt;
    const engine::Transform& t = camera->game_object().transform();
    Eye eye;
    eye.position = t.position();
    eye.forward = t.forward();
    eye.right = t.right();
    eye.up = t.up();
    eye.vertical_fov = camera->field_of_view;
    return eye;
}

// Compares the point's offsets with the half-size of the view at its depth z. With 60 degrees and
// 16:9, a point 10 m ahead may lie 5.77 m up or down and 10.26 m to either side.
bool in_view(const Eye& eye, glm::vec3 point) {
    const glm::vec3 d = point - eye.position;
    const float z = glm::dot(d, eye.forward);
    // Without this, a point exactly at the eye would pass, since both comparisons below would be 0
    // <= 0.
    if (z <= 0.0f)
        return false;
    const float tan_y = std::tan(glm::radians(eye.vertical_fov) * 0.5f);
    return std::abs(glm::dot(d, eye.up)) <= z * tan_y &&
           std::abs(glm::dot(d, eye.right)) <= z * tan_y * eye.aspect;
}

bool line_clear(engine::Engine& engine, glm::vec3 from, glm::vec3 point,
                const engine::GameObject& soldier, const engine::GameObject* body) {
    auto* physics = engine.system<engine::PhysicsSystem>();
    if (physics == nullptr)
        return false;
    const float distance = glm::distance(from, point);
    for (const engine::RaycastHit& hit :
         physics->raycast_all(from, point - from, distance + kReachSlack)) {
        if (hit.game_object == nullptr)
            continue;
        if (body != nullptr && framework::is_within(*hit.game_object, *body))
            continue;
        // Must come before the CharacterDamage test, or a target carrying that component would be
        // passed through like a bystander.
        if (framework::is_within(*hit.game_object, soldier))
            return true;
        if (hit.game_object->get_component_in_parent<framework::CharacterDamage>() == nullptr)
            return false;
    }
    // The ray has to touch the soldier, so running out of hits counts as not clear even when
    // nothing stood in the way.
    return false;
}

std::vector<Sighting> visible_soldiers(engine::Engine& engine, const Eye& eye,
                                       const engine::GameObject* body, float max_distance) {
    std::vector<Sighting> seen;
    for (const char* tag : kSoldierTags) {
        for (engine::GameObject* soldier : engine.find_all_with_tag(tag)) {
            if (soldier->is_destroying())
                continue;
            const engine::GameObject* head = head_of(*soldier);
            const glm::vec3 feet = soldier->transform().position();
            const glm::vec3 top =
                head != nullptr ? head->transform().position() : feet + glm::vec3(0, 1.6f, 0);
            // With no Head and feet at height 0, top is 1.6 and the chest 1.152.
            const glm::vec3 chest = feet + (top - feet) * 0.72f;
            const float distance = glm::distance(eye.position, chest);
            if (distance > max_distance)
                continue;
            // Head first, and the first point that passes ends the loop, so one pass adds a
            // soldier once at most. An estimated top can be aimed at but is not reported as a
            // head.
            for (const auto& [point, is_head] : {std::pair{top, head != nullptr}, {chest, false}}) {
                if (in_view(eye, point) &&
                    line_clear(engine, eye.position, point, *soldier, body)) {
                    seen.push_back({engine::Ref<engine::GameObject>(soldier), point, chest, is_head,
                                    glm::distance(eye.position, point)});
                    break;
                }
            }
        }
    }
    return seen;
}

}  // namespace kw::autopilot
