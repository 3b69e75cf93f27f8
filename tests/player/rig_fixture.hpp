/*
 * Builds the engine and the player scene for the player tests and lets each test advance time by
 * hand in fixed frames. The base fixture owns an engine with physics, animation, audio and rig
 * systems. The derived one assembles a player body, a camera and a row of weapon slots on that
 * engine. A test calls build() first, because the object pointers are null until then, usually
 * lets the start-up switch finish, and then sets component fields directly or presses keys. The
 * objects are created through the engine, and the fixture keeps only borrowed pointers and
 * references to them.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/animation/animation.hpp"
#include "platform/engine/animation/animation_module.hpp"
#include "platform/engine/animation/animation_system.hpp"
#include "platform/engine/audio/audio_module.hpp"
#include "platform/engine/audio/audio_source_component.hpp"
#include "platform/engine/audio/audio_system.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/physics/physics_module.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/engine/render/render_module.hpp"
#include "platform/engine/render/render_system.hpp"
#include "platform/engine/ui/ui_module.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/fps_walker.hpp"
#include "platform/framework/framework_module.hpp"
#include "platform/framework/input_control.hpp"
#include "platform/framework/ironsights.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/weapon_behavior.hpp"
#include "player/camera_kick.hpp"
#include "player/player_module.hpp"
#include "player/player_weapons.hpp"

namespace kw::player::testing {

// An empty name yields the fixture folder itself with a trailing slash, which is what the engine
// config in the scene fixture passes.
inline std::string player_fixture(const std::string& name) {
    return std::string(KESTREL_FIXTURE_DIR) + "/player/" + name;
}

// Runs once for each test, so when several tests share a process every register_types() here is
// called repeatedly.
inline void register_all_types() {
    engine::animation_module().register_types();
    engine::audio_module().register_types();
    engine::physics_module().register_types();
    engine::render_module().register_types();
    engine::ui_module().register_types();
    framework::framework_module().register_types();
    player_module().register_types();
}

// The name and the curves are taken by value and moved into the entry. Without curves the clip
// still has a length and can be played and queried, which is all the weapon slots need.
inline engine::AnimationClipEntry clip(std::string name, float length, engine::WrapMode wrap,
                                       std::vector<engine::Curve> curves = {}) {
    engine::AnimationClipEntry e;
    e.clip = engine::Clip{std::move(name), length, wrap, std::move(curves)};
    return e;
}

// Frame length of the tests: one fixed step each.
inline constexpr float kStep = 0.02f;

// An engine with the systems the rig uses, stepped in frames of kStep.
class PlayerSceneTest : public ::testing::Test {
protected:
    // Members are constructed before SetUp() runs, so the engine and its systems already exist
    // when the types are registered. Objects are created later, in the test bodies.
    void SetUp() override { register_all_types(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(kStep);
    }
    // Adding 0.5 before the cast rounds to the nearest whole frame: 0.84 s gives 42 frames, and
    // 0.25 s, which is 12.5 steps, gives 13.
    void seconds(double s) { frames(static_cast<int>(s / kStep + 0.5)); }
    // One frame in which `keys` go down, released afterwards.
    void tap(std::initializer_list<engine::Key> keys) {
        // All keys are pressed before the frame runs, so the code under test sees them go down
        // together.
        for (engine::Key k : keys)
            engine.input().press(k);
        // This is the only frame run here. After two taps in a row, the release and the second
        // press fall between the same two frames, and the screenshot test expects that to count as
        // a new press.
        frames(1);
        for (engine::Key k : keys)
            engine.input().release(k);
    }

    // Must stay ahead of the system references: members are initialised in declaration order, and
    // the initialisers below call add_system() on this engine. Each system is handed over as a
    // unique_ptr, so the engine owns it and the references are valid only as long as the engine
    // lives.
    engine::Engine engine{engine::EngineConfig{player_fixture(""), 7}};
    engine::PhysicsSystem& physics = engine.add_system(std::make_unique<engine::PhysicsSystem>());
    engine::AnimationSystem& animation =
        engine.add_system(std::make_unique<engine::AnimationSystem>());
    engine::AudioSystem& audio = engine.add_system(std::make_unique<engine::AudioSystem>(engine));
    framework::PlayerRig& rig = engine.add_system(std::make_unique<framework::PlayerRig>(engine));
};

// The player rig built in code from the real framework components: the body "FPS Player"
// (input, movement, sights, player), the rig camera with CameraKick and a "CameraSwitch" clip,
// and the weapon root "Weapons" with two audio sources and PlayerWeapons over `slots` weapons.
// The movement and the sights are disabled so that tests own their state.
class PlayerRigTest : public PlayerSceneTest {
protected:
    // Both flags default to false, so a test can write {true} for an owned weapon that is not a
    // pistol, or {false} for an unowned one.
    struct Slot {
        bool owned = false;
        bool pistol = false;
    };

    // Both weapon numbers are indexes into `slots`. The function appends to `order` without
    // clearing it, so a test that builds again after loading another scene has to clear `order`
    // first; otherwise index 0 would still refer to the earlier scene's first slot.
    void build(const std::vector<Slot>& slots, int first_weapon, int backup_weapon = 1) {
        body = &engine.create_object("FPS Player");
        input = &body->add_component<framework::InputControl>();
        walker = &body->add_component<framework::FPSWalker>();
        sights = &body->add_component<framework::Ironsights>();
        player = &body->add_component<framework::FPSPlayer>();
        walker->set_enabled(false);
        sights->set_enabled(false);
        // With the movement disabled the flag keeps this value until a test changes it, as the
        // input gate test does for its airborne cases.
        walker->grounded = true;

        camera = &engine.create_object("Main Camera");
        camera->set_tag("MainCamera");
        camera_clips = &camera->add_component<engine::Animation>();
        // Nothing plays on load, so a test that finds "CameraSwitch" playing knows that a switch
        // started it.
        camera_clips->play_automatically = false;
        // Both keys have the value 2.0, so the curve is flat over the half second. Its target is
        // given as text, component name then field name, and the CameraKick component itself is
        // added just after the clip.
        camera_clips->add_clip(
            clip("CameraSwitch", 0.5f, engine::WrapMode::Once,
                 {engine::Curve{"CameraKick.CameraYawAmt", {{0.0f, 2.0f}, {0.5f, 2.0f}}}}));
        kick = &camera->add_component<CameraKick>();
        kick->playerObj = body;

        root = &engine.create_object("Weapons");
        root->set_tag("Armoury");
        root->add_component<engine::AudioSourceComponent>();
        // Only this second source is kept in a member; the pause test drives it directly.
        second_source = &root->add_component<engine::AudioSourceComponent>();
        kick->weaponObj = root;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            // Slots are children of the weapon root and are created in index order, so position i
            // in `order` is always the object "Slot<i>".
            engine::GameObject& w = engine.create_object("Slot" + std::to_string(i), root);
            auto& behavior = w.add_component<framework::WeaponBehavior>();
            behavior.have_weapon = slots[i].owned;
            behavior.pistol_sprint_anim = slots[i].pistol;
            // The slot object serves as its own mesh object, so no separate child is needed.
            behavior.weapon_mesh = &w;
            // Uses the same name that drops_in_scene() counts among the root objects.
            behavior.drop_obj = engine.prefabs().get("Drop_Test");
            auto& clips = w.add_component<engine::Animation>();
            clips.play_automatically = false;
            clips.add_clip(clip("Neutral", 0.5f, engine::WrapMode::Once));
            clips.add_clip(clip("RifleSprinting", 0.5f, engine::WrapMode::ClampForever));
            clips.add_clip(clip("PistolSprinting", 0.5f, engine::WrapMode::ClampForever));
            order.emplace_back(&w);
        }
        // The component is added after the slots exist, and its fields are filled in before any
        // frame runs. A frame stepped in between would run with the references unset.
        weapons = &root->add_component<PlayerWeapons>();
        weapons->weaponOrder = order;
        weapons->playerObj = body;
        weapons->firstWeapon = first_weapon;
        weapons->backupWeapon = backup_weapon;
        weapons->changesnd = "switch";
        // The clip name has to match `changesnd` above. The "breath" clip is 10 s long, so it
        // cannot reach its end in the few frames of the pause test.
        audio.clips().add(engine::AudioClip{"switch", 0.3f, {}});
        audio.clips().add(engine::AudioClip{"breath", 10.0f, {}});
    }
    // Past the settling window after the load, with the start-up switch done.
    void settle() { seconds(2.1); }
    // A switch started now has ended and its input block is over.
    void finish_switch() { seconds(1.0); }

    // at() throws for an index beyond the slots, and a negative index becomes a huge unsigned
    // value that throws too. The result is dereferenced directly because build() gives every slot
    // a WeaponBehavior.
    framework::WeaponBehavior& slot_weapon(int i) const {
        return *order.at(static_cast<std::size_t>(i))->get_component<framework::WeaponBehavior>();
    }
    engine::GameObject& slot_object(int i) const { return *order.at(static_cast<std::size_t>(i)); }
    // Looks at root objects only, so an object of that name parented to something else is not
    // counted.
    int drops_in_scene() const {
        int n = 0;
        for (engine::GameObject* o : engine.roots())
            n += o->name() == "Drop_Test" ? 1 : 0;
        return n;
    }

    // These pointers are null until build() runs, and each later build() overwrites them with the
    // objects of the new scene.
    engine::GameObject* body = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* root = nullptr;
    framework::InputControl* input = nullptr;
    framework::FPSWalker* walker = nullptr;
    framework::Ironsights* sights = nullptr;
    framework::FPSPlayer* player = nullptr;
    engine::Animation* camera_clips = nullptr;
    CameraKick* kick = nullptr;
    engine::AudioSourceComponent* second_source = nullptr;
    PlayerWeapons* weapons = nullptr;
    // Filled by build() in slot order and also assigned to PlayerWeapons, so a test and the
    // component use the same index for the same weapon.
    std::vector<engine::Ref<engine::GameObject>> order;
};

}  // namespace kw::player::testing
