/*
 * Turns a scene's "render" block into materials, sky, ambient light and fog, and gathers debug
 * shapes and screenshot requests for a renderer to pick up. While a scene is read, queue_binding
 * collects its shape renderers; read_settings then parses the block into locals, checks the queued
 * renderers against the new library, binds them and only at the end replaces the members. Errors
 * in a setting are thrown as std::invalid_argument with the key in front. Debug shapes are added
 * and fetched under the engine's frame count, which is what ties them to a frame.
 */
#include "platform/engine/render/render_system.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/field_codec.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/render/shape_renderer.hpp"

namespace kw::engine {
namespace {

// read_mode compares these names exactly, case included. The "expected" text passed to it in
// read_settings repeats them, so a new mode needs both changed.
constexpr std::pair<AmbientMode, std::string_view> kAmbientModes[] = {
    {AmbientMode::Skybox, "Skybox"},
    {AmbientMode::Trilight, "Trilight"},
    {AmbientMode::Flat, "Flat"},
};

constexpr std::pair<FogMode, std::string_view> kFogModes[] = {
    {FogMode::Linear, "Linear"},
    {FogMode::Exponential, "Exponential"},
};

[[noreturn]] void bad(const std::string& key, const std::string& message) {
    throw std::invalid_argument(key + ": " + message);
}

// Reads one value through the engine's field codec and rethrows its FieldError with the key path
// in front, so a bad colour of material Sky is reported as "materials.Sky.color: ...".
template <typename T>
T read_as(const nlohmann::json& j, const std::string& key) {
    T value{};
    LoadContext ctx;
    try {
        FieldCodec<T>::read(j, value, ctx);
    } catch (const FieldError& e) {
        bad(key, e.what());
    }
    return value;
}

// A field left out keeps the default of Material. An unknown one is an error, so a misspelt
// "colour" fails the load instead of being ignored.
Material read_material(const std::string& name, const nlohmann::json& j) {
    const std::string key = "materials." + name;
    if (!j.is_object())
        bad(key, "expected an object");
    Material m;
    m.name = name;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string field = key + "." + it.key();
        if (it.key() == "color")
            m.color = read_as<glm::vec4>(it.value(), field);
        else if (it.key() == "render_queue")
            m.render_queue = read_as<int>(it.value(), field);
        else if (it.key() == "shader")
            m.shader = read_as<std::string>(it.value(), field);
        else
            bad(field, "unknown key");
    }
    return m;
}

// One of `modes` by its name in `j`.
template <typename Mode, std::size_t N>
Mode read_mode(const nlohmann::json& j, const std::string& key,
               const std::pair<Mode, std::string_view> (&modes)[N], const char* expected) {
    const auto name = read_as<std::string>(j, key);
    for (const auto& [mode, text] : modes) {
        if (text == name)
            return mode;
    }
    // For "fog_mode": "linear" the message reads "fog_mode: 'linear' is not Linear or
    // Exponential".
    bad(key, "'" + name + "' is not " + expected);
}

}  // namespace

bool RenderSystem::set_sky_material(std::string_view name) {
    MaterialRef m = materials_.find(name);
    if (m == nullptr) {
        log("RenderSystem: no material '" + std::string(name) + "' for the sky");
        return false;
    }
    environment_.sky_material = std::move(m);
    return true;
}

void RenderSystem::debug_line(glm::vec3 a, glm::vec3 b, glm::vec4 color) {
    debug_.line(engine_->time().frame_count, a, b, color);
}

void RenderSystem::debug_ray(glm::vec3 origin, glm::vec3 direction, glm::vec4 color) {
    debug_.line(engine_->time().frame_count, origin, origin + direction, color);
}

void RenderSystem::debug_sphere(glm::vec3 center, float radius, glm::vec4 color) {
    debug_.sphere(engine_->time().frame_count, center, radius, color);
}

void RenderSystem::debug_text(glm::vec3 at, std::string text, glm::vec4 color) {
    debug_.text(engine_->time().frame_count, at, std::move(text), color);
}

const std::vector<DebugShape>& RenderSystem::debug_shapes() const {
    return debug_.shapes(engine_->time().frame_count);
}

void RenderSystem::request_capture(CaptureRequest request) {
    request.resolution_multiplier = std::max(1, request.resolution_multiplier);
    if (!renderer_attached_)
        log("Screenshot " + request.file.string() + " not written: no renderer is attached");
    captures_.push_back(std::move(request));
}

std::vector<CaptureRequest> RenderSystem::take_captures() {
    // Leaves the list empty, so a request is handed out once.
    return std::exchange(captures_, {});
}

// The Ref may have become null by the time the settings are read; read_settings then skips the
// entry.
void RenderSystem::queue_binding(ShapeRenderer& renderer, std::string where) {
    bindings_.push_back(Binding{&renderer, std::move(where)});
}

void RenderSystem::read_settings(const nlohmann::json* settings) {
    // Taken out before anything can throw, so a failed load leaves none of its renderers queued
    // for the next one.
    std::vector<Binding> bindings = std::exchange(bindings_, {});
    MaterialLibrary library;
    Environment env;
    std::string sky;
    bool debug_draw = false;
    // Without a block the defaults stand and the library stays empty, so a queued, unbound
    // renderer that names a material still fails the check below.
    if (settings != nullptr) {
        if (!settings->is_object())
            throw std::invalid_argument("expected an object");
        for (auto it = settings->begin(); it != settings->end(); ++it) {
            const std::string& key = it.key();
            const nlohmann::json& v = it.value();
            if (key == "materials") {
                if (!v.is_object())
                    bad(key, "expected an object of materials by name");
                for (auto m = v.begin(); m != v.end(); ++m)
                    library.add(read_material(m.key(), m.value()));
            } else if (key == "sky_material") {
                // Null means no sky material, the same as leaving the key out.
                if (!v.is_null())
                    sky = read_as<std::string>(v, key);
            } else if (key == "ambient_mode") {
                env.ambient_mode = read_mode(v, key, kAmbientModes, "Skybox, Trilight or Flat");
            } else if (key == "ambient_sky") {
                env.ambient_sky = read_as<glm::vec4>(v, key);
            } else if (key == "ambient_equator") {
                env.ambient_equator = read_as<glm::vec4>(v, key);
            } else if (key == "ambient_ground") {
                env.ambient_ground = read_as<glm::vec4>(v, key);
            } else if (key == "fog") {
                env.fog = read_as<bool>(v, key);
            } else if (key == "fog_color") {
                env.fog_color = read_as<glm::vec4>(v, key);
            } else if (key == "fog_mode") {
                env.fog_mode = read_mode(v, key, kFogModes, "Linear or Exponential");
            } else if (key == "fog_density") {
                env.fog_density = std::max(0.0f, read_as<float>(v, key));
            } else if (key == "fog_start") {
                env.fog_start = std::max(0.0f, read_as<float>(v, key));
            } else if (key == "fog_end") {
                env.fog_end = read_as<float>(v, key);
            } else if (key == "debug_draw") {
                debug_draw = read_as<bool>(v, key);
            } else {
                bad(key, "unknown key");
            }
        }
    }
    // Done after the loop because either key may be read first: fog_start 400 with the default
    // fog_end 300 gives an end of 400.01.
    env.fog_end = std::max(env.fog_end, env.fog_start + 0.01f);
    // Only the name was kept in the loop, so the lookup does not depend on "materials" being read
    // before "sky_material".
    if (!sky.empty()) {
        env.sky_material = library.find(sky);
        if (env.sky_material == nullptr)
            bad("sky_material", "no material '" + sky + "' in materials");
    }
    // Check every renderer before binding any, so a failed load changes nothing.
    for (const Binding& b : bindings) {
        ShapeRenderer* r = b.renderer.get();
        if (r == nullptr || r->materials_bound())
            continue;
        const std::string missing = r->first_unknown_material(library);
        if (!missing.empty())
            throw std::invalid_argument(b.where + ": unknown material '" + missing + "'");
    }
    for (const Binding& b : bindings) {
        // The returned name can be ignored: the loop above has already found each name of these
        // renderers in the same library.
        if (ShapeRenderer* r = b.renderer.get(); r != nullptr && !r->materials_bound())
            r->bind_materials(library);
    }
    // Renderers hold shared pointers of their own, so a material of the replaced library lives on
    // while one still uses it. Sky, ambient and fog values changed through the setters are
    // overwritten here, while a set_debug_draw override stays in force.
    materials_ = std::move(library);
    environment_ = std::move(env);
    debug_draw_scene_ = debug_draw;
}

// An entry left in the queue would be checked against the next scene's materials and could make
// that load fail.
void RenderSystem::end_of_frame() {
    // Copies spawned during the frame bound themselves when they woke.
    bindings_.clear();
}

void capture_screenshot(Engine& engine, std::filesystem::path file, int resolution_multiplier) {
    RenderSystem* system = engine.system<RenderSystem>();
    if (system == nullptr) {
        log("Screenshot " + file.string() + " not written: no RenderSystem");
        return;
    }
    system->request_capture(CaptureRequest{std::move(file), resolution_multiplier});
}

}  // namespace kw::engine
