/*
 * Draws debug shapes for one soldier in two independent layers: gizmos switched by drawDebugGizmos
 * and an overlay switched by the renderer's debug_draw(). on_draw_gizmos returns early without a
 * render system, so the two drawing methods dereference it unchecked and must be reached through
 * it. The gizmo layer makes its own line test, while the overlay shows sightBlocked as the last
 * sight test left it, so their colours can differ.
 */
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/math.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/engine/render/render_system.hpp"
#include "soldiers/ai.hpp"

namespace kw::soldiers {

namespace {

constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr glm::vec4 kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr glm::vec4 kListen{0.3f, 0.6f, 1.0f, 1.0f};
constexpr glm::vec4 kAttack{1.0f, 0.55f, 0.0f, 1.0f};
constexpr glm::vec4 kLabel{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void AI::on_draw_gizmos() {
    auto* render = engine().system<engine::RenderSystem>();
    if (render == nullptr)
        return;
    if (drawDebugGizmos)
        draw_gizmos();
    if (render->debug_draw())
        draw_overlay();
}

void AI::draw_gizmos() {
    auto& render = *engine().system<engine::RenderSystem>();
    const engine::Transform& t = transform();
    render.debug_sphere(t.position(), 0.2f, kYellow);
    render.debug_sphere(t.position() + engine::kUp * eyeHeight, 0.2f, kRed);
    const glm::vec3 eye = eye_point();
    // Stays false without a physics system, so the line and its end sphere are then green.
    bool blocked = false;
    if (auto* physics = engine().system<engine::PhysicsSystem>())
        blocked = physics->linecast(eye, lastVisibleTargetPosition).has_value();
    render.debug_line(eye, lastVisibleTargetPosition, blocked ? kRed : kGreen);
    render.debug_sphere(lastVisibleTargetPosition, 0.2f, blocked ? kRed : kGreen);
    if (engine::GameObject* target_object = target.get())
        render.debug_line(eye, target_object->transform().position() + t.up() * targetEyeHeight,
                          kYellow);
}

void AI::draw_overlay() {
    auto& render = *engine().system<engine::RenderSystem>();
    const engine::Transform& t = transform();
    const glm::vec3 eye = eye_point();
    // The line the last sight test took: green when it was clear, red when blocked.
    if (target)
        render.debug_line(eye, target_point(), sightBlocked ? kRed : kGreen);
    // Both spheres are centred on the soldier's position, whereas CanSeeTarget compares these
    // ranges with distances from eye_point(), so they only approximate its limits.
    render.debug_sphere(t.position(), listenRange, kListen);
    render.debug_sphere(t.position(), attackRangeAmt, kAttack);
    render.debug_text(eye + t.up() * 0.5f, behaviour_name(behaviour), kLabel);
}

}  // namespace kw::soldiers
