/*
 * Draws the engine's scene with OpenGL. draw() chooses the resolution and whether a reduced
 * picture can be shown again; draw_view() then clears, has collect() sort the renderers into
 * batches_, and runs the passes in a fixed order: shadow map, depth only, opaque, bars, sky,
 * blended shapes, effects, and finally the first-person shapes over a cleared depth buffer.
 * batches_ is refilled for each view and read by the later passes, so collect() must come first.
 * The GL context has to be current from construction to destruction.
 */
#include "platform/window/scene_renderer.hpp"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <string>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/engine/render/effects.hpp"
#include "platform/engine/render/light.hpp"
#include "platform/engine/render/render_system.hpp"
#include "platform/engine/render/shape_renderer.hpp"
#include "platform/window/scene_shaders.hpp"
#include "platform/window/soldier_model.hpp"
#include "platform/window/weapon_model.hpp"
#include "platform/window/world_bars.hpp"

namespace kw::window {
namespace {

// Render queues above this are blended.
constexpr int kTransparentQueue = 2500;
// The tag of the object holding the player's weapons: its renderers are drawn in front.
constexpr const char* kFirstPersonTag = "Armoury";
// Texture units of the shape and sky programs.
constexpr int kShadowUnit = 0;
constexpr int kAlbedoUnit = 1;
constexpr int kDetailUnit = 2;
// The share of the sky's cloud texture left clear.
constexpr float kCloudCover = 0.5f;
// How far a model reaches from its object, for the shadow's bounds.
constexpr float kModelReach = 0.4f;
// The smallest render scale a camera may ask for.
constexpr float kMinRenderScale = 0.1f;

// Compares raw bytes, which is quick and errs on the strict side: a difference that does not show
// only costs a redrawn shadow map. Empty lists are settled first because their data() may be null,
// which memcmp does not allow.
bool same_instances(const std::vector<ShapeInstance>& a, const std::vector<ShapeInstance>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(ShapeInstance)) == 0);
}

// One program of the scene's GLSL, textured or not, for a pattern: the sources leave the
// version line, the DETAIL switch and the pattern's number to here.
std::unique_ptr<GlProgram> program(const std::string& name, const char* vertex,
                                   const char* fragment, bool textured,
                                   Pattern pattern = Pattern::Plain) {
    // The version line must come before everything else in GLSL, so the header is put in front of
    // both sources.
    std::string header =
        std::string("#version 330 core\n#define DETAIL ") + (textured ? "1" : "0") + "\n";
    // Each pattern's name is defined as its index and PATTERN as the chosen enum value, so
    // kPatternNames must stay in the order of the Pattern enum.
    for (std::size_t i = 0; i < kPatterns; ++i)
        header += "#define " + std::string(kPatternNames[i]) + " " + std::to_string(i) + "\n";
    header += "#define PATTERN " + std::to_string(static_cast<int>(pattern)) + "\n";
    return std::make_unique<GlProgram>(name, (header + vertex).c_str(),
                                       (header + fragment).c_str());
}

MeshKind mesh_of(engine::Shape shape) {
    switch (shape) {
        case engine::Shape::Sphere:
            return MeshKind::Sphere;
        case engine::Shape::Capsule:
            return MeshKind::Capsule;
        case engine::Shape::Plane:
            return MeshKind::Plane;
        case engine::Shape::Box:
        case engine::Shape::Flame:  // drawn as an effect, never as a mesh
            break;
    }
    return MeshKind::Box;
}

// "Unlit" is not picked out here: it gives Plain, and instance_of() marks it in params.w instead.
// Unknown shader names fall back to Plain as well.
Pattern pattern_of(const engine::Material* material) {
    if (material == nullptr)
        return Pattern::Plain;
    if (material->shader == "Facade")
        return Pattern::Facade;
    if (material->shader == "Street")
        return Pattern::Street;
    if (material->shader == "Pavement")
        return Pattern::Pavement;
    if (material->shader == "Stone")
        return Pattern::Stone;
    return Pattern::Plain;
}

// The program that draws an instance.
Pattern pattern_of(const ShapeInstance& inst) {
    // The unlit mark wins over the pattern stored in params.x. Adding 0.5 before the cast rounds
    // the float, so 2.9999 still gives 3.
    return inst.params.w > 0.5f ? Pattern::Unlit : static_cast<Pattern>(inst.params.x + 0.5f);
}

bool in_first_person(const engine::GameObject& object) {
    // Starts at the object itself and climbs to the root, so the tag on one parent covers
    // everything beneath it.
    for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (t->game_object().compare_tag(kFirstPersonTag))
            return true;
    }
    return false;
}

// The lengths of the matrix's three axes are the world scale without the rotation; they are never
// negative, so a mirroring does not show in them.
glm::vec3 column_lengths(const glm::mat4& m) {
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
            glm::length(glm::vec3(m[2]))};
}

// The instance of one renderer, its mesh and the half extents of the mesh in the instance's
// space (for bounds).
ShapeInstance instance_of(const engine::ShapeRenderer& r, MeshKind& mesh, glm::vec3& half_extents) {
    // The model matrix carries the shape's dimensions for boxes, spheres and planes, while
    // inst.size holds the scaled size in world units. The half extents are in mesh space, before
    // the matrix: a box of size (4, 2, 1) keeps 0.5 on each axis and the matrix stretches that to
    // (2, 1, 0.5).
    const glm::mat4 m = r.game_object().transform().local_to_world();
    ShapeInstance inst;
    const engine::Material* material = r.shared_material().get();
    inst.color = r.color * (material != nullptr ? material->color : glm::vec4(1.0f));
    inst.params.x = static_cast<float>(pattern_of(material));
    inst.params.w = material != nullptr && material->shader == "Unlit" ? 1.0f : 0.0f;
    const glm::vec3 scale = column_lengths(m);
    mesh = mesh_of(r.shape);
    // A model name that model_mesh() does not know falls through to the renderer's plain shape. A
    // known one uses the object's matrix as it is, without the shape's size or radius.
    if (const auto model = r.model.empty() ? std::nullopt : model_mesh(r.model)) {
        mesh = *model;
        inst.model = m;
        inst.size = scale;
        half_extents = glm::vec3(kModelReach);
        return inst;
    }
    switch (r.shape) {
        case engine::Shape::Box:
            inst.model = glm::scale(m, r.size);
            inst.size = r.size * scale;
            half_extents = glm::vec3(0.5f);
            break;
        case engine::Shape::Sphere:
            inst.model = glm::scale(m, glm::vec3(2.0f * r.radius));
            inst.size = glm::vec3(2.0f * r.radius) * scale;
            half_extents = glm::vec3(0.5f);
            break;
        case engine::Shape::Capsule: {
            inst.model = m;
            // Height counts the round ends: a height of 2 with radius 0.5 leaves a half cylinder
            // of 0.5, and the extent is 0.5 + 0.5 = 1. A height below the diameter leaves a
            // sphere. The dimensions travel in params and not in the matrix, with the radius kept
            // above zero.
            const float half_cylinder = std::max(0.0f, r.height * 0.5f - r.radius);
            inst.params.y = std::max(r.radius, 1e-4f);
            inst.params.z = half_cylinder;
            inst.size = glm::vec3(2.0f * r.radius, r.height, 2.0f * r.radius) * scale;
            half_extents = glm::vec3(r.radius, half_cylinder + r.radius, r.radius);
            break;
        }
        case engine::Shape::Plane:
            // The y scale stays 1 although the plane is flat, as a zero would make the matrix
            // singular.
            inst.model = glm::scale(m, glm::vec3(r.size.x, 1.0f, r.size.z));
            inst.size = glm::vec3(r.size.x, 0.0f, r.size.z) * scale;
            half_extents = glm::vec3(0.5f, 0.0f, 0.5f);
            break;
        case engine::Shape::Flame:
            break;
    }
    return inst;
}

// The planes of a view's frustum, to leave out what lies wholly outside it.
class Frustum {
public:
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z, so adding a row
    // of the matrix to the last one, or subtracting it, gives a plane facing inward. The transpose
    // makes the rows reachable as columns. The planes are not normalised, which sees() does not
    // need since both sides of its test scale alike.
    explicit Frustum(const glm::mat4& view_proj) {
        const glm::mat4 m = glm::transpose(view_proj);
        for (int i = 0; i < 3; ++i) {
            planes_[2 * i] = m[3] + m[i];
            planes_[2 * i + 1] = m[3] - m[i];
        }
    }
    // Whether the box of `half_extent` about `center` (world axes) may show.
    bool sees(glm::vec3 center, glm::vec3 half_extent) const {
        // The box is dropped once its centre lies further behind a plane than the box reaches
        // along the normal. For the normal (1, 0, 0) through the origin and a half extent of 1, a
        // centre at x = -1.5 is out and one at -0.5 stays. A box near a corner of the frustum may
        // pass without showing, which costs only a draw.
        for (const glm::vec4& p : planes_) {
            const glm::vec3 n(p);
            if (glm::dot(n, center) + p.w < -glm::dot(glm::abs(n), half_extent))
                return false;
        }
        return true;
    }

private:
    std::array<glm::vec4, 6> planes_;
};

// Camera space with +Z forward (the engine's) to OpenGL's, which looks down -Z.
glm::mat4 view_of(const engine::Transform& camera) {
    // Flipping z mirrors the space and so reverses the winding of triangles on screen; the camera
    // passes in draw_view() set glFrontFace to match.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * camera.world_to_local();
}

glm::mat4 projection_of(const engine::Camera& camera, float aspect, float near_clip,
                        float far_clip) {
    return glm::perspective(glm::radians(camera.field_of_view), aspect, near_clip, far_clip);
}

struct PointLight {
    glm::vec3 position{0.0f};
    glm::vec3 color{0.0f};
    float range = 0.0f;  // 0: none
};

// The point light that reaches the eye nearest, if one reaches it at all: one is all the
// shader takes, and a muzzle flash in the player's hands is the one that matters.
PointLight nearest_point_light(const engine::Engine& engine, glm::vec3 eye) {
    // The default range of 0 stays when no light qualifies, which tells the shader there is none.
    PointLight best;
    float best_distance = std::numeric_limits<float>::max();
    for (const engine::Light* light : engine.find_objects_of_type<engine::Light>()) {
        if (!light->enabled() || light->light_type != engine::LightType::Point ||
            light->range <= 0.0f)
            continue;
        const glm::vec3 at = light->game_object().transform().position();
        const float distance = glm::length(at - eye);
        // Lights whose range does not reach the eye are left out, however bright. At equal
        // distance the first one found is kept.
        if (distance > light->range || distance >= best_distance)
            continue;
        best_distance = distance;
        best = {at, glm::vec3(light->color) * light->intensity, light->range};
    }
    return best;
}

// This frame's flicker of every flame: a fresh shape each frame, the same for the same frame.
float flame_seed(std::uint64_t frame, std::size_t index) {
    // The index keeps flames of one frame apart: in frame 0 the second flame gets 40503 % 10007 =
    // 475, or about 0.047. The remainder is below 10007, so the seed stays below 1.
    const auto mixed = static_cast<float>((frame * 2654435761ULL + index * 40503ULL) % 10007ULL);
    return mixed / 10007.0f;
}

}  // namespace

// Built from the same helpers and clip planes as the world passes of draw_view(), so points
// projected with it land where the world is drawn. The first-person pass has clip planes of its
// own.
std::optional<glm::mat4> camera_view_projection(const engine::Engine& engine, glm::vec2 size) {
    const engine::Camera* camera = engine::view_camera(engine);
    if (camera == nullptr || size.x <= 0.0f || size.y <= 0.0f)
        return std::nullopt;
    return projection_of(*camera, size.x / size.y, camera->near_clip, camera->far_clip) *
           view_of(camera->game_object().transform());
}

SceneRenderer::SceneRenderer(const GraphicsPreset& preset) : preset_(preset) {
    const bool textured = preset.textured;
    // Programs and meshes are stored at the index of their enum value, which is how the drawing
    // code finds them.
    for (std::size_t i = 0; i < kPatterns; ++i) {
        shapes_[i] = program(std::string("shapes ") + kPatternNames[i], kShapeVertexShader,
                             kShapeFragmentShader, textured, static_cast<Pattern>(i));
    }
    shadow_ = program("shadow", kShapeVertexShader, kShadowFragmentShader, textured);
    effects_ = std::make_unique<EffectsRenderer>();
    sky_ = program("sky", kSkyVertexShader, kSkyFragmentShader, textured);
    if (textured)
        surfaces_ = std::make_unique<SurfaceTextureArray>();
    for (std::size_t i = 0; i < kMeshKinds; ++i)
        meshes_[i] = std::make_unique<ShapeMesh>(static_cast<MeshKind>(i));
    // Stays without attributes: a core profile needs some vertex array bound to draw, even when
    // the vertex shader makes the corners itself.
    glGenVertexArrays(1, &sky_vao_);

    glGenTextures(1, &shadow_texture_);
    glBindTexture(GL_TEXTURE_2D, shadow_texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, preset.shadow_size, preset.shadow_size, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a shadow sampler returns whether the reference depth passes rather than
    // the stored depth, and the linear filter blends the results of neighbouring texels into a
    // soft edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadow_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture_, 0);
    // The framebuffer has depth only; without these two calls the missing colour buffer could
    // leave it incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

SceneRenderer::~SceneRenderer() {
    glDeleteFramebuffers(1, &shadow_fbo_);
    glDeleteTextures(1, &shadow_texture_);
    glDeleteVertexArrays(1, &sky_vao_);
}

void SceneRenderer::collect(const engine::Engine& engine, glm::vec3 camera,
                            const glm::mat4& view_proj, const FrameView& view) {
    // A renderer ends up as a flame, a first-person shape, a blended shape or an opaque one,
    // tested in that order. Opaque shapes also go into `visible` when the frustum sees them. The
    // lists are cleared rather than rebuilt, so their memory is used again from frame to frame.
    Batches& b = batches_;
    const Frustum frustum(view_proj);
    for (auto* batches : {&b.opaque, &b.visible, &b.first_person}) {
        for (auto& meshes : *batches) {
            for (auto& list : meshes)
                list.clear();
        }
    }
    b.transparent.clear();
    b.puffs.clear();
    b.flames.clear();
    b.first_person_flames.clear();
    b.any_opaque = false;
    // The bounds start inside out so that the first shape sets both ends. They mean nothing until
    // any_opaque is true.
    b.bounds_min = glm::vec3(std::numeric_limits<float>::max());
    b.bounds_max = glm::vec3(std::numeric_limits<float>::lowest());

    struct Queued {
        int queue;
        float distance;
        Blended shape;
    };
    std::vector<Queued> blended;
    const std::uint64_t frame = engine.time().frame_count;
    for (const engine::ShapeRenderer* r : engine::draw_order(engine)) {
        if (r->shape == engine::Shape::Flame) {
            auto& list = in_first_person(r->game_object()) ? b.first_person_flames : b.flames;
            // The number of flames gathered so far, in both lists, serves as this flame's index
            // for the seed.
            flame_of(*r, flame_seed(frame, b.flames.size() + b.first_person_flames.size()), list);
            continue;
        }
        glm::vec3 half{0.0f};
        MeshKind kind = MeshKind::Box;
        ShapeInstance inst = instance_of(*r, kind, half);
        const auto mesh = static_cast<std::size_t>(kind);
        // Tested before the render queue, so what the player holds is neither culled, nor sorted
        // for blending, nor drawn into the shadow map.
        if (in_first_person(r->game_object())) {
            // Muzzle flashes and sight dots carry no material: they glow.
            if (r->shared_material() == nullptr)
                inst.params.w = 1.0f;
            b.first_person[static_cast<std::size_t>(pattern_of(inst))][mesh].push_back(inst);
            continue;
        }
        if (r->render_queue() > kTransparentQueue) {
            const float distance = glm::length(glm::vec3(inst.model[3]) - camera);
            blended.push_back({r->render_queue(), distance, {pattern_of(inst), kind, inst}});
            continue;
        }
        // A negative determinant means an odd number of mirrored axes. Only boxes need this, as
        // draw_batches() culls no other mesh.
        if (mesh == static_cast<std::size_t>(MeshKind::Box) &&
            glm::determinant(glm::mat3(inst.model)) < 0.0f) {
            // A mirrored box would be wound inward and lose its outer faces to culling; the
            // unit box mirrored across its own x is itself again.
            inst.model[0] = -inst.model[0];
        }
        const auto pattern = static_cast<std::size_t>(pattern_of(inst));
        b.opaque[pattern][mesh].push_back(inst);
        const glm::vec3 center(inst.model[3]);
        const glm::mat3 axes(inst.model);
        // The half size of the world-aligned box around the turned shape. A 2 by 2 by 2 box turned
        // 45 degrees about y has x components of 1.414 on two of its axes, so it reaches 0.707 +
        // 0.707 = 1.414 along x.
        const glm::vec3 extent =
            glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
        // A shape outside the view stays in `opaque`, since its shadow may still fall into view.
        if (frustum.sees(center, extent))
            b.visible[pattern][mesh].push_back(inst);
        // Distant shapes stay in the lists but do not widen the bounds, which would spread the
        // shadow map's pixels over more ground.
        if (glm::length(center - camera) > preset_.shadow_reach)
            continue;
        b.bounds_min = glm::min(b.bounds_min, center - extent);
        b.bounds_max = glm::max(b.bounds_max, center + extent);
        b.any_opaque = true;
    }
    // Lower queues first, back to front within a queue.
    std::stable_sort(blended.begin(), blended.end(), [](const Queued& a, const Queued& c) {
        // Being stable, the sort leaves shapes of equal queue and distance in draw order, so they
        // do not swap from one frame to the next.
        return a.queue != c.queue ? a.queue < c.queue : a.distance > c.distance;
    });
    for (auto& entry : blended)
        b.transparent.push_back(entry.shape);
    if (const auto* render = engine.system<engine::RenderSystem>()) {
        for (const engine::Particle& p : render->effects().particles())
            b.puffs.push_back(puff_of(p));
    }
    if (view.scope || view.cutaway) {
        // The scope's eyepiece is all the player sees of the gun; another camera sees none.
        for (auto& meshes : b.first_person) {
            for (auto& list : meshes)
                list.clear();
        }
        b.first_person_flames.clear();
        return;
    }
    // weapon_shapes() sorts by mesh only, so the shapes are split by pattern here to join the
    // other first-person ones.
    MeshBatches gun;
    weapon_shapes(view.weapon, gun);
    for (std::size_t mesh = 0; mesh < kMeshKinds; ++mesh) {
        for (const ShapeInstance& inst : gun[mesh])
            b.first_person[static_cast<std::size_t>(pattern_of(inst))][mesh].push_back(inst);
    }
}

void SceneRenderer::draw_batches(const PatternBatches& batches, SceneStats& stats,
                                 const GlProgram* depth_only, GLenum cull) {
    // With `depth_only` one program draws all patterns, otherwise each pattern has its own. The
    // caller sets the uniforms and glFrontFace beforehand. `cull` names the box faces to drop;
    // culling is switched on around boxes alone, so the other meshes show both sides.
    for (std::size_t p = 0; p < kPatterns; ++p) {
        const MeshBatches& meshes = batches[p];
        (depth_only != nullptr ? *depth_only : *shapes_[p]).use();
        for (std::size_t i = 0; i < kMeshKinds; ++i) {
            if (meshes[i].empty())
                continue;
            // Boxes are closed and wound outward: the faces turned away are never seen.
            const bool culled = cull != GL_NONE && static_cast<MeshKind>(i) == MeshKind::Box;
            if (culled) {
                glEnable(GL_CULL_FACE);
                glCullFace(cull);
            }
            meshes_[i]->draw(meshes[i].data(), meshes[i].size());
            if (culled)
                glDisable(GL_CULL_FACE);
            ++stats.draw_calls;
            stats.shapes += static_cast<int>(meshes[i].size());
        }
    }
}

glm::mat4 SceneRenderer::shadow_pass(glm::vec3 sun_direction, glm::vec3 camera, SceneStats& stats) {
    // Fits the sun's orthographic view around the nearby casters and returns its matrix for the
    // shape programs. It may be called only when collect() found opaque shapes within reach,
    // because the bounds are inside out otherwise.
    const Batches& b = batches_;
    // The casters' bounds are cut to a cube around the camera: with a reach of 60, the camera at x
    // = 10 and casters from -200 to 40, the map covers -50 to 40.
    const glm::vec3 lo = glm::max(b.bounds_min, camera - glm::vec3(preset_.shadow_reach));
    const glm::vec3 hi = glm::min(b.bounds_max, camera + glm::vec3(preset_.shadow_reach));
    const glm::vec3 center = (lo + hi) * 0.5f;
    // Half the diagonal plus one unit puts the light's eye outside the box whatever the sun's
    // direction.
    const float radius = glm::length(hi - lo) * 0.5f + 1.0f;
    // lookAt breaks down when up runs along the view direction, so a nearly vertical sun uses z
    // instead.
    const glm::vec3 up =
        std::abs(sun_direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 light_view = glm::lookAt(center - sun_direction * radius, center, up);
    glm::vec3 ls_min(std::numeric_limits<float>::max());
    glm::vec3 ls_max(std::numeric_limits<float>::lowest());
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const glm::vec3 p(light_view * glm::vec4(corner, 1.0f));
        ls_min = glm::min(ls_min, p);
        ls_max = glm::max(ls_max, p);
    }
    // The light looks down its own -z, so the largest z is the nearest. Corners from z = -21 to -1
    // give a near plane of 0 and a far plane of 22, with one unit of margin at either end.
    const glm::mat4 light_proj =
        glm::ortho(ls_min.x, ls_max.x, ls_min.y, ls_max.y, -ls_max.z - 1.0f, -ls_min.z + 1.0f);
    const glm::mat4 light_view_proj = light_proj * light_view;
    // With the same matrix and casters as last time, the map still holds the right depths and the
    // pass is skipped.
    if (shadow_map_current(light_view_proj))
        return light_view_proj;

    // The caller may be drawing into the reduced target rather than the window, so its framebuffer
    // is remembered and bound again afterwards.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glViewport(0, 0, preset_.shadow_size, preset_.shadow_size);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Pushes the stored depths slightly away from the sun, more on steep faces, so that rounding
    // does not speckle lit surfaces with shadow.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    shadow_->use();
    shadow_->set("u_view_proj", light_view_proj);
    // A box's faces turned to the sun are left out: each pixel of the map is written by the
    // faces beyond, half the work, and no lit face can then shadow itself.
    glFrontFace(GL_CCW);
    // The light's view is not mirrored as the camera's is, so outward faces are counter-clockwise
    // here. All opaque shapes are drawn, not just the visible ones.
    draw_batches(batches_.opaque, stats, shadow_.get(), GL_FRONT);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The viewport is still the shadow map's size at this point; draw_view() sets its own again
    // after the call.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    return light_view_proj;
}

bool SceneRenderer::shadow_map_current(const glm::mat4& light_view_proj) {
    // Answering false also records the new matrix and casters as the map's contents, so the caller
    // must redraw the map at once; otherwise the next call would take a stale map for a current
    // one. The exact comparison works because unchanged input gives unchanged bits.
    bool same = shadow_light_ == light_view_proj;
    for (std::size_t p = 0; p < kPatterns && same; ++p) {
        for (std::size_t i = 0; i < kMeshKinds && same; ++i)
            same = same_instances(shadow_casters_[p][i], batches_.opaque[p][i]);
    }
    if (same)
        return true;
    shadow_light_ = light_view_proj;
    shadow_casters_ = batches_.opaque;
    return false;
}

SceneStats SceneRenderer::draw(const engine::Engine& engine, glm::ivec2 size,
                               const FrameView& view) {
    const engine::Camera* camera = engine::view_camera(engine);
    // Without a camera the scale is 1 and draw_view() only clears, so the code past the early
    // return can rely on a camera.
    const float scale =
        camera != nullptr ? std::clamp(camera->render_scale, kMinRenderScale, 1.0f) : 1.0f;
    if (scale >= 1.0f || size.x <= 0 || size.y <= 0)
        return draw_view(engine, size, view);
    // A 1280 by 720 window at scale 0.5 is drawn at 640 by 360. A very small window could round
    // down to nothing, hence the minimum of one pixel.
    const glm::ivec2 reduced =
        glm::max(glm::ivec2(1), glm::ivec2(glm::round(glm::vec2(size) * scale)));
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const double now = engine.time().unscaled_time;
    // A rate of zero or less redraws each frame. At a rate of 30 with frames of 1/60 s, one frame
    // is too early (0.0167 against 0.0333) and the second redraws. Taking the absolute difference
    // means a clock that jumps back, as after a restart, does not freeze the picture.
    bool redraw = !reduced_ || reduced_->size() != reduced || !reduced_at_ ||
                  camera->redraw_rate <= 0.0f;
    // A hair of slack: frames of 1/60 s add up to an interval with rounding either way.
    if (!redraw)
        redraw = std::abs(now - *reduced_at_) + 1e-4 >= 1.0 / camera->redraw_rate;
    SceneStats stats;
    if (redraw) {
        if (!reduced_ || reduced_->size() != reduced)
            reduced_ = std::make_unique<OffscreenTarget>(reduced);
        reduced_->bind();
        stats = draw_view(engine, reduced, view);
        reduced_at_ = now;
    }
    // The stored picture is stretched over the target on each call, redrawn or not; when it is
    // reused, the returned counts stay at zero. The viewport goes back to full size for whatever
    // is drawn next.
    reduced_->blit_to(static_cast<GLuint>(target), size);
    glViewport(0, 0, size.x, size.y);
    return stats;
}

SceneStats SceneRenderer::draw_view(const engine::Engine& engine, glm::ivec2 size,
                                    const FrameView& view) {
    SceneStats stats;
    const auto* render = engine.system<engine::RenderSystem>();
    const engine::Environment environment =
        render != nullptr ? render->environment() : engine::Environment{};
    const engine::Camera* camera = engine::view_camera(engine);

    glm::vec3 sky_color(environment.ambient_sky);
    if (environment.sky_material)
        sky_color = glm::vec3(environment.sky_material->color);
    const bool solid = camera != nullptr && camera->clear_flags == engine::CameraClear::SolidColor;
    const glm::vec3 background = solid ? glm::vec3(camera->background_color) : sky_color;
    // glClear obeys the scissor box and the depth mask, so state left by earlier drawing could
    // keep part of the old picture.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size.x, size.y);
    glClearColor(background.r, background.g, background.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Leaves after the clear, so without a camera the target shows the plain background and not an
    // old frame.
    if (camera == nullptr || size.x <= 0 || size.y <= 0)
        return stats;

    const engine::Transform& eye = camera->game_object().transform();
    const glm::vec3 eye_position = eye.position();
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    const glm::mat4 projection =
        projection_of(*camera, aspect, camera->near_clip, camera->far_clip);
    const glm::mat4 view_matrix = view_of(eye);
    const glm::mat4 view_proj = projection * view_matrix;
    collect(engine, eye_position, view_proj, view);

    // The direction needs a usable value even when no light sets it. The black colour then means
    // no sun and turns the shadow pass off. The first enabled directional light found is the sun.
    glm::vec3 sun_direction = glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));
    glm::vec3 sun_color(0.0f);
    for (const engine::Light* light : engine.find_objects_of_type<engine::Light>()) {
        if (light->enabled() && light->light_type == engine::LightType::Directional) {
            sun_direction = glm::normalize(light->game_object().transform().forward());
            sun_color = glm::vec3(light->color) * light->intensity * kSunScale;
            break;
        }
    }

    glEnable(GL_DEPTH_TEST);
    // Equal depths must pass: the colour pass draws the same surfaces the depth pass has already
    // written, and a strict less-than would reject them.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const bool shadows = batches_.any_opaque && sun_color != glm::vec3(0.0f);
    const glm::mat4 light_view_proj =
        shadows ? shadow_pass(sun_direction, eye_position, stats) : glm::mat4(1.0f);
    // Set again because shadow_pass() changes the viewport when it redraws the map.
    glViewport(0, 0, size.x, size.y);

    glm::vec3 ambient_sky(environment.ambient_sky), ambient_equator(environment.ambient_equator),
        ambient_ground(environment.ambient_ground);
    if (environment.ambient_mode == engine::AmbientMode::Flat) {
        // Flat lighting uses the sky's ambient colour from all sides. In skybox mode the sky's own
        // colour lights from above, and the equator is half way between it and the ground.
        ambient_equator = ambient_ground = ambient_sky;
    } else if (environment.ambient_mode == engine::AmbientMode::Skybox) {
        ambient_sky = sky_color;
        ambient_equator = glm::mix(sky_color, glm::vec3(ambient_ground), 0.5f);
    }

    // The sky's gradient, which glass reflects too.
    const glm::vec3 zenith = sky_color * 0.8f;
    // A sky of (0.4, 0.6, 0.8) gives a zenith of (0.32, 0.48, 0.64) and, half way to white, a
    // horizon of (0.7, 0.8, 0.9). Fog then pulls the horizon 60 % of the way to its own colour, so
    // distant fogged shapes blend into it.
    glm::vec3 horizon = glm::mix(sky_color, glm::vec3(1.0f), 0.5f);
    if (environment.fog)
        horizon = glm::mix(horizon, glm::vec3(environment.fog_color), 0.6f);

    if (surfaces_)
        surfaces_->bind(kAlbedoUnit, kDetailUnit);
    set_shapes("u_albedo", kAlbedoUnit);
    set_shapes("u_detail", kDetailUnit);
    set_shapes("u_sky_zenith", zenith);
    set_shapes("u_sky_horizon", horizon);
    set_shapes("u_view_proj", view_proj);
    set_shapes("u_light_view_proj", light_view_proj);
    set_shapes("u_camera", eye_position);
    set_shapes("u_sun_direction", sun_direction);
    set_shapes("u_sun_color", sun_color);
    set_shapes("u_ambient_sky", ambient_sky * kAmbientScale);
    set_shapes("u_ambient_equator", ambient_equator * kAmbientScale);
    set_shapes("u_ambient_ground", ambient_ground * kAmbientScale);
    int fog = 0;
    // The shader's numbering: 0 is no fog, 1 exponential, and 2 any other mode.
    if (environment.fog)
        fog = environment.fog_mode == engine::FogMode::Exponential ? 1 : 2;
    set_shapes("u_fog", fog);
    set_shapes("u_fog_color", glm::vec3(environment.fog_color));
    set_shapes("u_fog_density", environment.fog_density);
    set_shapes("u_fog_start", environment.fog_start);
    set_shapes("u_fog_end", environment.fog_end);
    set_shapes("u_shadows", shadows ? 1 : 0);
    set_shapes("u_shadow_texel", 1.0f / static_cast<float>(preset_.shadow_size));
    set_shapes("u_shadow_map", kShadowUnit);
    const PointLight point = nearest_point_light(engine, eye_position);
    set_shapes("u_point_position", point.position);
    set_shapes("u_point_color", point.color);
    set_shapes("u_point_range", point.range);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadow_texture_);
    // Depth first, so the patterns are shaded once per pixel, not once per layer of overdraw.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // The shadow program serves here with the camera's matrix. shadow_pass() sets the light's
    // matrix again whenever it draws, so the two uses do not disturb each other.
    shadow_->use();
    shadow_->set("u_view_proj", view_proj);
    // The view's Z flip mirrors the boxes' winding.
    glFrontFace(GL_CW);
    draw_batches(batches_.visible, stats, shadow_.get(), GL_BACK);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The depth is already in place, so the colour pass only tests it. Both passes need the same
    // batches, matrix and culling, or their depths would not match.
    glDepthMask(GL_FALSE);
    draw_batches(batches_.visible, stats, nullptr, GL_BACK);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    // Drawn after the shadow pass: the bars over soldiers cast no shadow.
    bars_.clear();
    // The bars use the unlit program with the uniforms set above, so they must be drawn before the
    // first-person pass changes the view matrix.
    world_bars(engine, eye, bars_);
    if (!bars_.empty()) {
        shapes_[static_cast<std::size_t>(Pattern::Unlit)]->use();
        meshes_[static_cast<std::size_t>(MeshKind::Box)]->draw(bars_.data(), bars_.size());
        ++stats.draw_calls;
        stats.shapes += static_cast<int>(bars_.size());
    }

    // A camera that clears to a solid colour shows no sky, even if a sky material is set. Depth
    // writes are off so that the sky cannot hide the blended shapes and effects that follow.
    if (environment.sky_material && !solid) {
        glDepthMask(GL_FALSE);
        sky_->use();
        sky_->set("u_inverse_view_proj", glm::inverse(view_proj));
        sky_->set("u_sky_zenith", zenith);
        sky_->set("u_sky_horizon", horizon);
        sky_->set("u_ground_color", glm::vec3(environment.ambient_ground) * 0.35f);
        sky_->set("u_sun_direction", sun_direction);
        sky_->set("u_sun_color", sun_color);
        sky_->set("u_albedo", kAlbedoUnit);
        sky_->set("u_cloud_cover", kCloudCover);
        glBindVertexArray(sky_vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        ++stats.draw_calls;
        glDepthMask(GL_TRUE);
    }

    if (!batches_.transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended shapes are still hidden by walls, as the depth test stays on, but they do not
        // write depth and so cannot cut each other out.
        glDepthMask(GL_FALSE);
        std::vector<ShapeInstance> run;
        const auto& list = batches_.transparent;
        for (std::size_t i = 0; i < list.size(); ++i) {
            run.push_back(list[i].shape);
            // Only neighbours with the same mesh and pattern share a draw call, because the
            // back-to-front order must hold: box, box, sphere, box in one pattern takes three
            // calls.
            if (i + 1 == list.size() || list[i + 1].mesh != list[i].mesh ||
                list[i + 1].pattern != list[i].pattern) {
                shapes_[static_cast<std::size_t>(list[i].pattern)]->use();
                meshes_[static_cast<std::size_t>(list[i].mesh)]->draw(run.data(), run.size());
                ++stats.draw_calls;
                stats.shapes += static_cast<int>(run.size());
                run.clear();
            }
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    const glm::mat4 camera_to_world = eye.local_to_world();
    stats.draw_calls += effects_->draw(batches_.puffs, view_proj, camera_to_world, false);
    stats.draw_calls += effects_->draw(batches_.flames, view_proj, camera_to_world, true);

    // The weapon: its own depth range, so it never sinks into a wall; no shadows, no fog.
    glClear(GL_DEPTH_BUFFER_BIT);
    // The near plane of 0.01 lets shapes very close to the eye show, whatever the camera's own
    // clip planes are.
    const glm::mat4 near_projection = projection_of(*camera, aspect, 0.01f, 20.0f);
    set_shapes("u_view_proj", near_projection * view_matrix);
    // These uniforms stay changed in the programs after the frame; draw_view() sets all three
    // again before the next world pass.
    set_shapes("u_shadows", 0);
    set_shapes("u_fog", 0);
    draw_batches(batches_.first_person, stats);
    stats.draw_calls += effects_->draw(batches_.first_person_flames, near_projection * view_matrix,
                                       camera_to_world, true);
    // Left off for flat drawing over the scene; the next draw_view() switches it on itself.
    glDisable(GL_DEPTH_TEST);
    return stats;
}

}  // namespace kw::window
