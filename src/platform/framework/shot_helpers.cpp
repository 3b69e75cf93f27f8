/*
 * Small effects shared by weapons and hits: random spread of a shot, a timed flash, one-shot
 * sounds and impact particles. The functions keep no state of their own. What has to happen later
 * is left to the engine, either as a call scheduled on the owner or as a TimedRemoval on the
 * object created for a sound.
 */
#include "platform/framework/shot_helpers.hpp"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/engine/audio/audio_source_component.hpp"
#include "platform/engine/audio/audio_system.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/math.hpp"
#include "platform/engine/core/random.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/engine/render/render_system.hpp"
#include "platform/framework/timed_removal.hpp"

namespace kw::framework {

glm::vec3 spread_direction(glm::vec3 direction, float degrees, engine::Random& random) {
    if (degrees <= 0.0f)
        return direction;
    // Any axis perpendicular to the shot, turned about the shot by a random roll.
    const glm::vec3 helper =
        std::abs(direction.y) < 0.99f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    // For a shot straight up, (0, 1, 0), the helper is (1, 0, 0) and the side is (0, 0, -1).
    // Crossing with the y axis there would give a zero vector, which cannot be normalized.
    const glm::vec3 side = glm::normalize(glm::cross(direction, helper));
    const glm::vec3 axis = engine::angle_axis(random.range(0.0f, 360.0f), direction) * side;
    // The angle is drawn evenly rather than the area of the cone, so shots gather towards the
    // centre: with 4 degrees, about half land within 2. The roll is drawn before the angle, and
    // swapping them changes the results for a given seed.
    return glm::normalize(engine::angle_axis(random.range(0.0f, degrees), axis) * direction);
}

void show_flash(engine::Component& owner, const engine::Ref<engine::GameObject>& flash,
                float seconds) {
    engine::GameObject* object = flash.get();
    if (object == nullptr)
        return;
    object->set_active(true);
    // A second shot restarts the time. With 0.08 seconds and shots at 0 and 0.05, the flash goes
    // out at 0.13; without the cancel the first call would hide it at 0.08.
    owner.cancel_invoke("HideFlash");
    owner.schedule(
        "HideFlash",
        [flash] {
            // The lambda owns a copy of the Ref and asks it again, since the flash may be
            // destroyed before the call runs.
            if (engine::GameObject* o = flash.get())
                o->set_active(false);
        },
        seconds);
}

void play_clip_once(engine::Component& owner, const std::string& clip, float volume_scale) {
    if (clip.empty())
        return;
    auto* source = owner.get_component<engine::AudioSourceComponent>();
    if (source == nullptr) {
        // The added source stays on the object, so later calls find and reuse it.
        source = &owner.game_object().add_component<engine::AudioSourceComponent>();
        source->spatial_blend = 1.0f;
    }
    source->play_one_shot(clip, volume_scale);
}

engine::GameObject* play_clip_at(engine::Engine& engine, const std::string& clip,
                                 glm::vec3 position, const std::string& name) {
    if (clip.empty())
        return nullptr;
    engine::GameObject& host = engine.create_object(name);
    host.transform().set_position(position);
    auto* audio = engine.system<engine::AudioSystem>();
    const engine::AudioClipRef found =
        audio != nullptr ? audio->clips().find(clip) : engine::AudioClipRef{};
    // A missing clip or audio system gives a lifetime of 0, but the caller still receives the
    // object.
    host.add_component<TimedRemoval>().lifetime = found != nullptr ? found->length : 0.0f;
    auto& source = host.add_component<engine::AudioSourceComponent>();
    source.spatial_blend = 1.0f;
    source.play_one_shot(clip);
    return &host;
}

void show_burst(engine::Engine& engine, engine::Burst kind, const engine::RaycastHit& hit) {
    if (auto* render = engine.system<engine::RenderSystem>())
        render->effects().burst(kind, hit.point, hit.normal);
}

}  // namespace kw::framework
