#include "app/frame_view_source.hpp"

#include "mission/game_manager.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/ironsights.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/soldier_registry.hpp"
#include "platform/framework/weapon_behavior.hpp"
#include "platform/window/weapon_parts.hpp"

namespace kw::app {
namespace {

// The failure panel's place in GameManager's panels.
constexpr std::size_t kFailurePanel = 2;

// Sights this narrow are a telescopic scope, not iron sights.
constexpr float kScopeFieldOfView = 20.0f;

bool scoped(const framework::WeaponBehavior& gun) {
    return gun.can_zoom && gun.zoom_fov <= kScopeFieldOfView;
}

// The rig's weapons by name; another gun takes the look of its kind.
window::WeaponLook look_of(const framework::WeaponBehavior& gun) {
    if (const auto look = window::weapon_look_named(gun.game_object().name()))
        return *look;
    if (scoped(gun))
        return window::WeaponLook::Awm;
    if (gun.bullets_per_shot > 1)
        return window::WeaponLook::ShotGun;
    return window::WeaponLook::M4a1;
}

bool shown(const engine::Ref<engine::GameObject>& object) {
    return object.get() != nullptr && object->active_in_hierarchy();
}

// A briefing or the pause, failure or completion panel is up: the pointer is the player's.
bool mission_panel_up(const engine::Engine& engine) {
    const auto* manager = engine.find_object_of_type<mission::GameManager>();
    if (manager == nullptr)
        return false;
    if (shown(manager->IntsPanel) || shown(manager->wavebrief))
        return true;
    // Looks at entries 1 to 3, or fewer if the list is shorter; entry 0 being active does not stop
    // play.
    for (std::size_t i = 1; i < manager->panels.size() && i <= 3; ++i) {
        if (shown(manager->panels[i]))
            return true;
    }
    return false;
}

// The death fade in a mission goes down to the failure panel's own dim, and the panel takes
// over from there: it shows over the dimmed scene, as the completion panel does. Elsewhere the
// fade goes to black.
float death_fade(const engine::Engine& engine, float fade) {
    const auto* manager = engine.find_object_of_type<mission::GameManager>();
    if (manager == nullptr || manager->panels.size() <= kFailurePanel)
        return fade;
    const engine::GameObject* panel = manager->panels[kFailurePanel].get();
    if (panel == nullptr)
        return fade;
    if (panel->active_in_hierarchy())
        return 0.0f;
    const auto* dim = panel->get_component<engine::Image>();
    return dim != nullptr ? fade * dim->color.a : fade;
}

}  // namespace

window::FrameView frame_view_of(const engine::Engine& engine) {
    window::FrameView view;
    const auto* player = engine.find_object_of_type<framework::FPSPlayer>();
    if (player == nullptr)
        return view;
    view.playing = !player->dead && engine.time().time_scale > 0.0f && !mission_panel_up(engine);
    view.fade = death_fade(engine, player->fade_alpha);
    const engine::Camera* camera = engine::view_camera(engine);
    view.cutaway =
        camera != nullptr && &camera->game_object() != framework::player_rig(engine).camera();
    view.zoomed = player->zoomed && !view.cutaway;
    const auto* sights = engine.find_object_of_type<framework::Ironsights>();
    const framework::WeaponBehavior* gun = sights != nullptr ? sights->gun.get() : nullptr;
    if (!view.cutaway && gun != nullptr && gun->have_weapon &&
        gun->game_object().active_in_hierarchy() && gun->melee_swing_delay == 0.0f) {
        const engine::GameObject* moved = sights->gun_transform.get();
        if (moved == nullptr)
            moved = &gun->game_object();
        view.weapon.visible = true;
        view.weapon.pose = moved->transform().local_to_world();
        view.weapon.look = look_of(*gun);
        view.scope = player->zoomed && scoped(*gun);
        const engine::GameObject* flash = gun->muzzle_flash.get();
        view.muzzle_flash = flash != nullptr && flash->active_in_hierarchy();
        // A shot stamps the game time of its frame; paused time fires nothing.
        view.shot = engine.time().delta_time > 0.0f &&
                    gun->shoot_start_time == static_cast<float>(engine.time().time);
    }
    if (const auto* registry = framework::SoldierRegistry::find(engine)) {
        for (const auto& soldier : registry->soldiers)
            view.soldiers += soldier.get() != nullptr ? 1 : 0;
    }
    return view;
}

}  // namespace kw::app
