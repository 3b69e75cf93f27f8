#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/engine/core/component.hpp"
#include "platform/engine/render/material.hpp"

namespace kw::engine {

class Engine;
class MaterialLibrary;

enum class Shape { Box, Sphere, Capsule, Plane, Flame };

// The materials a renderer names in scene data and, once the scene's library is known, the
// shared materials themselves (same order).
struct MaterialList {
    std::vector<std::string> names;
    std::vector<MaterialRef> bound;
    bool is_bound = false;
};

// Draws a primitive shape on its object (scene type "MeshRenderer"). Sizes are in metres in
// the object's space: a Box of `size`, a Sphere of `radius`, a Capsule of `radius` and total
// `height` along Y, a Plane of size.x × size.z in the XZ plane, a Flame (a muzzle flash) a burst
// of fire `radius` from its heart with a tongue of `height` along the object's forward axis.
class ShapeRenderer : public Component {
public:
    Shape shape = Shape::Box;
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    glm::vec4 color{1.0f};  // multiplied with the material colour
    bool visible = true;
    // A model of the window's renderer drawn in the object's space instead of the shape; empty
    // (or a name the renderer does not know) draws the shape.
    std::string model;

    // Shared with every renderer that names the same material.
    const std::vector<MaterialRef>& shared_materials() const { return materials_.bound; }
    // The first shared material, or null.
    MaterialRef shared_material() const;
    // Makes `material` the first shared material (appended when there is none).
    void set_shared_material(MaterialRef material);
    // This renderer's own copy of its first material ("<name> (Instance)"), made on the first
    // call and kept; later changes to it reach no other renderer. Null when it has none.
    MaterialRef instance_material();
    // Render queue of the first material; 2000 without one.
    int render_queue() const;
    // Enabled, visible and on an active object.
    bool is_drawn() const;

    // The first material name that `library` lacks, or empty when it has them all.
    std::string first_unknown_material(const MaterialLibrary& library) const;
    // Binds the named materials from `library`; the first name the library lacks, or empty
    // when all are known. With a missing name nothing is bound.
    std::string bind_materials(const MaterialLibrary& library);
    bool materials_bound() const { return materials_.is_bound; }

    // Registers the scene type "MeshRenderer": its fields by their scene names.
    static void register_type(TypeRegistry& types);

protected:
    void awake() override;

private:
    MaterialList materials_;
    bool instanced_ = false;
};

// Renderers that are drawn, lower render queue first (scene order within a queue).
std::vector<ShapeRenderer*> draw_order(const Engine& engine);

}  // namespace kw::engine
