/*
 * Turns the parts of the held gun into coloured instances grouped by mesh. Each part from
 * weapon_parts is placed in the gun's own space, carried into the world by the weapon's pose and
 * appended to the batch for its shape. A hidden weapon adds nothing, and shapes already in the
 * batches stay, because nothing is cleared here.
 */
#include "platform/window/weapon_model.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/window/weapon_parts.hpp"

namespace kw::window {
namespace {

std::vector<ShapeInstance>& batch(std::array<std::vector<ShapeInstance>, kMeshKinds>& out,
                                  MeshKind kind) {
    return out[static_cast<std::size_t>(kind)];
}

}  // namespace

void weapon_shapes(const ViewWeapon& weapon,
                   std::array<std::vector<ShapeInstance>, kMeshKinds>& out) {
    if (!weapon.visible)
        return;
    for (const WeaponPart& p : weapon_parts(weapon.look)) {
        ShapeInstance inst;
        inst.color = glm::vec4(p.color, 1.0f);
        inst.size = p.size;
        const glm::mat4 at = glm::translate(weapon.pose, p.center);
        switch (p.shape) {
            case PartShape::Box:
                // The scale acts first, along the box's own axes, and the tilt after it; the other
                // order would skew a tilted box.
                inst.model = glm::scale(glm::rotate(at, p.tilt, {1, 0, 0}), p.size);
                batch(out, MeshKind::Box).push_back(inst);
                break;
            case PartShape::Ball:
                inst.model = glm::scale(at, p.size);
                batch(out, MeshKind::Sphere).push_back(inst);
                break;
            case PartShape::Tube:
                inst.model = glm::scale(at, p.size);
                batch(out, MeshKind::Cylinder).push_back(inst);
                break;
        }
    }
}

}  // namespace kw::window
