/*
 * Resolves the material names of a renderer to shared Material objects, lets a renderer split off
 * a private copy, and lists the drawn renderers in queue order. In a scene load
 * RenderSystem::read_settings calls bind_materials; a renderer that wakes still unbound does it in
 * awake. The is_bound flag keeps the two from binding the same renderer twice.
 */
#include "platform/engine/render/shape_renderer.hpp"

#include <algorithm>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/render/render_data.hpp"
#include "platform/engine/render/render_system.hpp"

namespace kw::engine {

MaterialRef ShapeRenderer::shared_material() const {
    return materials_.bound.empty() ? nullptr : materials_.bound.front();
}

void ShapeRenderer::set_shared_material(MaterialRef material) {
    // From here on awake and read_settings pass this renderer over, so neither replaces the
    // material set here.
    materials_.is_bound = true;
    // The next instance_material call must copy the new material, not hand out the shared one as
    // if it were private.
    instanced_ = false;
    const std::string name = material != nullptr ? material->name : std::string();
    if (materials_.bound.empty()) {
        materials_.bound.push_back(std::move(material));
        materials_.names.push_back(name);
    } else {
        materials_.bound.front() = std::move(material);
        materials_.names.front() = name;
    }
}

MaterialRef ShapeRenderer::instance_material() {
    if (materials_.bound.empty() || materials_.bound.front() == nullptr)
        return nullptr;
    if (!instanced_) {
        Material copy = *materials_.bound.front();
        copy.name += " (Instance)";
        // The copy takes the first slot, so drawing uses it too, while the name list keeps the
        // library name. "Rust" becomes "Rust (Instance)" once; later calls return the same object.
        materials_.bound.front() = std::make_shared<Material>(std::move(copy));
        instanced_ = true;
    }
    return materials_.bound.front();
}

int ShapeRenderer::render_queue() const {
    const MaterialRef first = shared_material();
    return first != nullptr ? first->render_queue : 2000;
}

bool ShapeRenderer::is_drawn() const {
    return visible && is_active_and_enabled();
}

std::string ShapeRenderer::first_unknown_material(const MaterialLibrary& library) const {
    for (const std::string& name : materials_.names) {
        if (library.find(name) == nullptr)
            return name;
    }
    return {};
}

std::string ShapeRenderer::bind_materials(const MaterialLibrary& library) {
    // Checked before the clear below, so a missing name leaves earlier bindings as they were.
    if (std::string missing = first_unknown_material(library); !missing.empty())
        return missing;
    materials_.bound.clear();
    for (const std::string& name : materials_.names)
        materials_.bound.push_back(library.find(name));
    // Set for an empty name list too: a renderer without materials counts as bound.
    materials_.is_bound = true;
    instanced_ = false;
    return {};
}

void ShapeRenderer::awake() {
    // Scene loads bind while reading the scene's settings; spawned copies bind here, from the
    // library of the scene they are spawned into.
    if (materials_.is_bound)
        return;
    RenderSystem* system = engine().system<RenderSystem>();
    std::vector<std::string> known;
    for (const std::string& name : materials_.names) {
        if (system != nullptr && system->materials().find(name) != nullptr) {
            known.push_back(name);
        } else {
            log("MeshRenderer on " + game_object().path() + ": unknown material '" + name + "'");
        }
    }
    // bind_materials refuses the whole list over one missing name, so unknown names are dropped
    // first. Of "A", "Lost", "B" the first and last stay, and "B" moves up to the second slot.
    materials_.names = std::move(known);
    // Without a RenderSystem no name is known, so binding an empty list to an empty library
    // succeeds and marks the renderer bound.
    bind_materials(system != nullptr ? system->materials() : MaterialLibrary());
}

std::vector<ShapeRenderer*> draw_order(const Engine& engine) {
    std::vector<ShapeRenderer*> out;
    for (ShapeRenderer* r : engine.find_objects_of_type<ShapeRenderer>()) {
        if (r->is_drawn())
            out.push_back(r);
    }
    // The sort must be stable: queues 3000, 2000, 2000 come out with the two 2000s first, in the
    // order they were found.
    std::stable_sort(out.begin(), out.end(), [](const ShapeRenderer* a, const ShapeRenderer* b) {
        return a->render_queue() < b->render_queue();
    });
    return out;
}

// The strings are the keys used in scene data; renaming one breaks scenes that already use it.
void ShapeRenderer::register_type(TypeRegistry& types) {
    types.add<ShapeRenderer>("MeshRenderer")
        .field("shape", &ShapeRenderer::shape)
        .field("size", &ShapeRenderer::size)
        .field("radius", &ShapeRenderer::radius)
        .field("height", &ShapeRenderer::height)
        .field("color", &ShapeRenderer::color)
        .field("visible", &ShapeRenderer::visible)
        .field("model", &ShapeRenderer::model)
        .field("materials", &ShapeRenderer::materials_);
}

}  // namespace kw::engine
