#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <glm/trigonometric.hpp>
#include <glm/vec4.hpp>
#include <string_view>

#include "mission/difficulty.hpp"
#include "mission/game_manager.hpp"
#include "platform/engine/audio/audio_system.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/navigation/navigation_system.hpp"
#include "platform/engine/physics/character_controller.hpp"
#include "platform/engine/render/render_system.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/mouse_look.hpp"
#include "platform/framework/weapon_behavior.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"
#include "state/levels.hpp"

namespace kw::mission {
namespace {

using engine::GameObject;
using state::flags;

using state::levels::kAfterLastMission;
using state::levels::kFirstMission;
using state::levels::kLastMission;
using state::levels::kMissionsPerCity;
using state::levels::kWaveLevel;

// on_soldier_dead takes one off per death, so this high start keeps the wave mode from completing
// before the 100000th kill.
constexpr int kWaveDeathcount = 100000;
constexpr double kSmoothLookDelay = 0.05;

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// One weapon family of the armoury: its stored code selects one of four children of the object
// tagged "Armoury", from `first_child` on.
struct WeaponFamily {
    std::string_view key;
    // With four weapons per family the ranges are children 1 to 4 and 5 to 8; child 0 belongs to
    // neither and is never changed here.
    std::size_t first_child;
};
constexpr std::array<WeaponFamily, 2> kWeaponFamilies = {{
    {state::keys::kSMG, 1},     // "MP5A", "m4a1", "ShotGun", "AK47"
    {state::keys::kSniper, 5},  // "Ak74", "Awm", "P88", "Heavy"
}};
using state::keys::kFirstWeaponCode;
using state::keys::kLastWeaponCode;
constexpr std::size_t kWeaponsPerFamily = kLastWeaponCode - kFirstWeaponCode + 1;

// Gives nullptr for a missing parent as well as for an index past the end, so lookups can be
// chained and checked once, as set_up_mission does.
GameObject* child_of(GameObject* parent, std::size_t index) {
    if (parent == nullptr)
        return nullptr;
    const auto& children = parent->transform().children();
    return index < children.size() ? &children[index]->game_object() : nullptr;
}

}  // namespace

void GameManager::start() {
    set_up();
}

void GameManager::set_up() {
    const int level = flags.levelnum;
    if (level <= kFirstMission)
        show(Guide, true);
    set_up_joystick(level);
    set_up_sound();
    set_up_environment(level);
    // The level after the last mission is neither a mission nor the wave mode; it keeps a
    // briefing like a bad level.
    if (level <= kLastMission || level == kAfterLastMission)
        set_up_mission(level);
    if (level >= kWaveLevel) {
        if (level > kWaveLevel) {
            engine::log("GameManager: level " + std::to_string(level) +
                        " is no mission, starting the wave mode");
        }
        set_up_waves();
    }
    set_up_weapons();
    set_up_difficulty();
    begin_tally();
    // The mesh was built from the scene as loaded; soldiers walk the scenery chosen here.
    if (auto* navigation = engine().system<engine::NavigationSystem>())
        navigation->rebuild();
}

void GameManager::set_up_joystick(int level) {
    // Wanted on levels 6-10 and from 16 on; without a level the scene's own choice stands.
    if (level > 0)
        joystick_wanted_ = (level >= 6 && level <= 10) || level >= 16;
    else
        joystick_wanted_ = JoyStick.get() != nullptr && JoyStick->active_self();
    show_joystick();
}

void GameManager::show_joystick() {
    // A thumb stick means nothing to a player with a mouse and a keyboard.
    const bool shown = joystick_wanted_ && engine().input().touch_used();
    if (JoyStick.get() != nullptr && JoyStick->active_self() != shown)
        JoyStick->set_active(shown);
}

void GameManager::set_up_sound() {
    namespace keys = state::keys;
    const auto sound =
        engine::progress_store(engine()).get_int(keys::kSound, keys::kSoundNeverChosen);
    auto* audio = engine().system<engine::AudioSystem>();
    if (audio == nullptr)
        return;
    // Sound never chosen leaves the audio as it is.
    if (sound == keys::kSoundOff)
        audio->set_paused(true);
    else if (sound == keys::kSoundOn)
        audio->set_paused(false);
}

void GameManager::set_up_environment(int level) {
    if (level >= kWaveLevel)
        return;
    const bool first_city = level <= kMissionsPerCity;
    if (!Environment.empty())
        show(Environment[0], first_city);
    if (Environment.size() > 1)
        show(Environment[1], !first_city);
    set_sky(first_city ? 0 : 1, first_city);
}

void GameManager::set_sky(std::size_t index, bool white) {
    auto* render = engine().system<engine::RenderSystem>();
    if (render == nullptr)
        return;
    // Only the material depends on the list; the ambient colours are set even when the index is
    // past its end.
    if (index < Skybox.size())
        render->set_sky_material(Skybox[index]);
    render->set_ambient_equator(white ? kWhite : kGrey);
    render->set_ambient_ground(kGrey);
    render->set_ambient_sky(white ? kWhite : kGrey);
}

void GameManager::set_up_mission(int level) {
    GameObject* group =
        level >= kFirstMission && level <= kLastMission
            ? child_of(Missions.get(), static_cast<std::size_t>(level - kFirstMission))
            : nullptr;
    GameObject* marker = child_of(group, 0);
    if (marker == nullptr) {
        // Started without the menu or with too few groups: the briefing shows as usual, but no
        // soldier waits and the player keeps the scene's position.
        engine::log("GameManager: no objective group for level " + std::to_string(level));
    } else {
        group->set_active(true);
    }
    set_up_briefing();
    if (marker != nullptr)
        place_player(marker->transform().position(), marker->transform().rotation());
    invoke("SmoothLook", kSmoothLookDelay);
}

void GameManager::set_up_briefing() {
    show(IntsPanel, true);
    show(MedicBox, false);
    // Prints deathcount as it stands, so the target must be in the flag before the scene starts;
    // Restart writes it for that reason.
    if (engine::Text* line = solnum.get())
        line->set_text("Kill  " + std::to_string(flags.deathcount) + "  Enemy");
}

void GameManager::set_up_waves() {
    show(Text1, true);
    show(Text2, true);
    show(Text3, true);
    show(Roadblock, false);
    show(MedicBox, true);
    set_sky(1, false);
    // Written before the WaveSystem object goes active, so the count is in place before any wave
    // soldier can die.
    flags.deathcount = kWaveDeathcount;
    show(WaveSystem, true);
    const auto r = static_cast<std::size_t>(engine().random().range(0, 2));
    // The drawn index is checked against the list and the entry itself, so a scene with one start
    // point or an empty slot only logs and leaves the player in place.
    if (r < PlayerPosForEndless.size() && PlayerPosForEndless[r]) {
        // Only the position of the start point is used; the identity rotation resets the camera's
        // turn.
        place_player(PlayerPosForEndless[r]->transform().position(),
                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    } else {
        engine::log("GameManager: no wave start point " + std::to_string(r));
    }
    show(wavebrief, true);
    invoke("SmoothLook", kSmoothLookDelay);
}

void GameManager::place_player(glm::vec3 position, glm::quat camera_rotation) {
    if (GameObject* body = Player.get()) {
        // A capsule is placed without sweeping it through the level.
        if (auto* capsule = body->get_component<engine::CharacterController>())
            capsule->teleport(position);
        else
            body->transform().set_position(position);
    }
    GameObject* camera = PlayerCam.get();
    if (camera == nullptr)
        return;
    auto* look = camera->get_component<framework::MouseLook>();
    if (look == nullptr) {
        camera->transform().set_rotation(camera_rotation);
        return;
    }
    // A running look would keep its own view over the turn; SmoothLook lets it take this one.
    // The look turns the body and pitches the camera under it, so it takes the view as yaw and
    // pitch rather than tilting the body.
    look->set_enabled(false);
    const glm::vec3 forward = camera_rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    look->set_view(glm::degrees(std::atan2(forward.x, forward.z)),
                   glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f))));
}

void GameManager::set_up_weapons() {
    GameObject* armoury = engine().find_with_tag("Armoury");
    if (armoury == nullptr) {
        engine::log("GameManager: no object tagged Armoury");
        return;
    }
    auto& store = engine::progress_store(engine());
    for (const WeaponFamily& family : kWeaponFamilies) {
        const auto code = store.get_int(family.key, 0);
        // A code below 2, including a missing one, selects nothing, and the family keeps the
        // have_weapon values of the scene.
        if (code < kFirstWeaponCode)
            continue;
        // Code 4 gives 4 - 2 = 2, the third weapon of the family, which is child 3 for the first
        // family. A code above 5 counts as 5 and picks the last one.
        const auto chosen = static_cast<std::size_t>(std::min<std::int64_t>(code, kLastWeaponCode) -
                                                     kFirstWeaponCode);
        for (std::size_t i = 0; i < kWeaponsPerFamily; ++i) {
            GameObject* weapon = child_of(armoury, family.first_child + i);
            auto* behaviour =
                weapon != nullptr ? weapon->get_component<framework::WeaponBehavior>() : nullptr;
            if (behaviour == nullptr) {
                engine::log("GameManager: Armoury child " + std::to_string(family.first_child + i) +
                            " has no WeaponBehavior");
                continue;
            }
            // Written for the other weapons as well, so that one chosen earlier or set in the
            // scene is taken away.
            behaviour->have_weapon = i == chosen;
        }
    }
}

void GameManager::set_up_difficulty() {
    const Difficulty difficulty = stored_difficulty(engine::progress_store(engine()));
    if (difficulty.adjusted) {
        char played[16];
        std::snprintf(played, sizeof played, "%.2f", difficulty.damage);
        engine::log(std::string("GameManager: the stored difficulty is not a number from 0.25 "
                                "(easy) to 0.45 (hard); playing ") +
                    played);
    }
    GameObject* body = Player.get();
    auto* player = body != nullptr ? body->get_component<framework::FPSPlayer>() : nullptr;
    if (player != nullptr)
        player->damage_scale = soldier_damage_scale(difficulty.damage);
}

// Second half of the turn begun in place_player: the delay lets the new camera rotation stand
// before the look takes over. Does nothing if the camera or its MouseLook is missing.
void GameManager::SmoothLook() {
    GameObject* camera = PlayerCam.get();
    auto* look = camera != nullptr ? camera->get_component<framework::MouseLook>() : nullptr;
    if (look != nullptr)
        look->set_enabled(true);
}

}  // namespace kw::mission
