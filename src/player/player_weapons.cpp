/*
 * Owns the player's weapon slots and decides which one is active. update() reads input and, when
 * input_open() allows, turns it into a drop or a selection; every selection ends in
 * start_switch(), which runs select_weapon() as a routine. That routine lowers the old weapon,
 * waits, then raises the chosen slot and parks the rest. Slot 0 stands for empty hands: it can be
 * selected without being owned and is not counted in totalWeapons. Dropping sets dropWeapon, which
 * makes the input step pick the next weapon until select_weapon() clears it.
 */
#include "player/player_weapons.hpp"

#include "platform/engine/animation/animation.hpp"
#include "platform/engine/audio/audio_source_component.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/math.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/physics/rigidbody_component.hpp"
#include "platform/engine/render/shape_renderer.hpp"
#include "platform/engine/ui/slider.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/fps_walker.hpp"
#include "platform/framework/input_control.hpp"
#include "platform/framework/ironsights.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/weapon_behavior.hpp"
#include "player/camera_kick.hpp"
#include "state/flags.hpp"

namespace kw::player {

namespace {
constexpr double kSettlingTime = 2.0;  // seconds after the scene load without input or sound
// Seconds after switchTime during which isSwitching holds and input_open() refuses new input; the
// sprint window below works the same way on sprintSwitchTime.
constexpr float kSwitchWindow = 0.87f;
constexpr float kSprintSwitchWindow = 0.44f;
// Seconds that select_weapon() leaves the outgoing weapon to move down before the slots are
// swapped.
constexpr double kLowerWait = 0.2;
constexpr float kClipFade = 0.00025f;
constexpr float kCameraSwitchFade = 0.35f;
constexpr float kSprintClipSpeed = 1.5f;
constexpr float kThrowTorque = 7.0f;

// A slot without a WeaponBehavior gets the rifle clip.
const char* sprint_clip(const framework::WeaponBehavior* weapon) {
    return weapon != nullptr && weapon->pistol_sprint_anim ? "PistolSprinting" : "RifleSprinting";
}

// Tells whether the walker's state already keeps the weapon down; with no walker it counts as up.
bool weapon_lowered(const framework::FPSWalker* walker) {
    return walker != nullptr && (walker->can_run || walker->prone_move);
}
}  // namespace

// Returns null both for an index out of range and for an empty slot, so the helpers built on it
// need only one check.
engine::GameObject* PlayerWeapons::slot(int i) const {
    if (i < 0 || i > last_slot())
        return nullptr;
    return weaponOrder[static_cast<std::size_t>(i)].get();
}

framework::WeaponBehavior* PlayerWeapons::weapon(int i) const {
    engine::GameObject* o = slot(i);
    return o != nullptr ? o->get_component<framework::WeaponBehavior>() : nullptr;
}

engine::Animation* PlayerWeapons::slot_animation(int i) const {
    engine::GameObject* o = slot(i);
    return o != nullptr ? o->get_component<engine::Animation>() : nullptr;
}

// Ownership is the weapon's have_weapon flag, not the presence of its object: a slot can hold an
// object the player does not have.
bool PlayerWeapons::owned(int i) const {
    const framework::WeaponBehavior* w = weapon(i);
    return w != nullptr && w->have_weapon;
}

bool PlayerWeapons::settled() const {
    return engine().time().time_since_level_load() > kSettlingTime;
}

// With no player component the health counts as full, so the death branches stay closed.
float PlayerWeapons::hit_points() const {
    const framework::FPSPlayer* player = FPSPlayerComponent.get();
    return player != nullptr ? player->hit_points : state::kFullHealth;
}

framework::WeaponBehavior* PlayerWeapons::current_weapon() const {
    return CurrentWeaponBehaviorComponent.get();
}

// Caches the components, prepares sound and ammo display, then makes the first switch. The slots
// must be filled in weaponOrder by now, because the first weapon and the backup are looked up
// here.
void PlayerWeapons::start() {
    engine::GameObject* body = playerObj.get();
    if (body != nullptr) {
        InputComponent = body->get_component<framework::InputControl>();
        FPSWalkerComponent = body->get_component<framework::FPSWalker>();
        FPSPlayerComponent = body->get_component<framework::FPSPlayer>();
    }
    if (framework::InputControl* input = InputComponent.get())
        input->select_next_press = true;
    if (body != nullptr)
        IronsightsComponent = body->get_component<framework::Ironsights>();
    if (engine::GameObject* camera = framework::player_rig(engine()).camera())
        CameraKickComponent = camera->get_component<CameraKick>();

    // Set before the first switch, so select_weapon() sees the first weapon as the outgoing one as
    // well.
    CurrentWeaponBehaviorComponent = weapon(firstWeapon);
    backupWeaponComponent = weapon(backupWeapon);

    // The order of this list matters: second_source() takes the entry at index 1.
    aSources.clear();
    for (engine::AudioSourceComponent* s :
         game_object().get_components<engine::AudioSourceComponent>())
        aSources.emplace_back(s);
    if (body != nullptr) {
        // This source sits on the player's body and plays changesnd on a switch; without a body,
        // switches make no sound.
        auto& source = body->add_component<engine::AudioSourceComponent>();
        source.spatial_blend = 0.0f;
        aSource = &source;
    }

    if (ammoGuiObj)
        ammoGuiObjInstance = &engine().spawn(ammoGuiObj, glm::vec3(0.0f), transform().rotation());

    // Each weapon learns its own slot index, which is the numbering that currentWeapon and
    // drop_weapon() use.
    for (int i = 0; i <= last_slot(); ++i) {
        if (framework::WeaponBehavior* w = weapon(i))
            w->weapon_number = i;
    }
    // When the first weapon is not owned this falls back to slot 0, which select_weapon() accepts
    // without ownership.
    start_switch(owned(firstWeapon) ? firstWeapon : 0);

    // The backup must leave the count before update_total_weapons() runs below, or it would be
    // included in the first total.
    if (framework::WeaponBehavior* backup = backupWeaponComponent.get()) {
        backup->droppable = false;
        backup->adds_to_total_weaps = false;
    }
    update_total_weapons();
}

// Input is read even while input_open() is false; it is just not acted on. The switching flags are
// refreshed after the input step, so input_open() works with the values from the previous frame.
void PlayerWeapons::update() {
    if (framework::InputControl* input = InputComponent.get()) {
        input->read_input();
        if (input_open())
            handle_input(*input);
    }
    const double now = engine().time().time;
    // With switchTime at 10.0 the flag holds until 10.87.
    isSwitching = switchTime + kSwitchWindow > now;
    sprintSwitching = sprintSwitchTime + kSprintSwitchWindow > now;
    handle_audio_pause();
}

bool PlayerWeapons::input_open() const {
    const framework::FPSWalker* walker = FPSWalkerComponent.get();
    if (walker == nullptr || !settled())
        return false;
    const framework::WeaponBehavior* current = CurrentWeaponBehaviorComponent.get();
    const bool shooting = current != nullptr && current->shooting;
    // Sprinting closes input only while off the ground. Shooting closes it too, except below 1 hit
    // point, so that the weapon drop on death still gets through.
    return (walker->grounded || !walker->sprint_active) && !isSwitching &&
           (!shooting || hit_points() < 1.0f) && !walker->holding_object && !sprintSwitching;
}

void PlayerWeapons::handle_input(framework::InputControl& input) {
    // Dereferenced without a check because input_open() has already returned false for a missing
    // walker.
    const framework::FPSWalker& walker = *FPSWalkerComponent;
    framework::WeaponBehavior* current = CurrentWeaponBehaviorComponent.get();
    // Empty hands cannot be dropped, and neither can a weapon marked as not droppable, such as the
    // backup after start().
    if ((input.drop_press || input.dpad_down_press) && currentWeapon != 0 &&
        !walker.sprint_active && current != nullptr && current->droppable &&
        !current->drop_will_dupe) {
        drop_weapon(currentWeapon);
    }

    // The drop on death happens once, guarded by deadDropped. The held weapon is made droppable
    // first, since the backup normally is not, and its muzzle flash is hidden.
    if (hit_points() < 1.0f && !deadDropped) {
        if (framework::WeaponBehavior* held = CurrentWeaponBehaviorComponent.get()) {
            held->droppable = true;
            if (engine::GameObject* flash = held->muzzle_flash.get()) {
                if (auto* renderer = flash->get_component<engine::ShapeRenderer>())
                    renderer->set_enabled(false);
            }
        }
        // Set before the call because drop_weapon() reads it to choose the throw strength and to
        // switch to slot 0.
        deadDropped = true;
        drop_weapon(currentWeapon);
    }

    // A previous press wins over a next press in the same frame. After a drop, dropWeapon moves on
    // to the next weapon without a key press, provided a counted weapon remains; with none left,
    // drop_weapon() picks the slot itself.
    if (input.mouse_wheel < 0.0f || input.select_prev_press || input.dpad_left_press) {
        select_previous();
    } else if (input.mouse_wheel > 0.0f || input.select_next_press || input.dpad_right_press ||
               (dropWeapon && totalWeapons != 0)) {
        select_next();
    }
    select_numbered(input);
}

// Searches downward for an owned slot, then from the top. With 1, 3 and 5 owned, 3 leads to 1 and
// 1 leads to 5. From slot 0 the search starts at the top straight away, and with nothing else
// owned no switch happens.
void PlayerWeapons::select_previous() {
    const int current = currentWeapon;
    if (current != 0) {
        for (int i = current - 1; i >= 0; --i) {
            if (owned(i)) {
                start_switch(i);
                return;
            }
        }
        // Slot 0 is not owned: wrap round from the top.
    }
    for (int i = last_slot(); i >= 0; --i) {
        if (owned(i) && i != current) {
            start_switch(i);
            return;
        }
    }
}

void PlayerWeapons::select_next() {
    const int current = currentWeapon;
    const int last = last_slot();
    const bool after_drop = dropWeapon;
    // After a drop the backup is passed over; it is chosen only by drop_weapon(), once no counted
    // weapon is left.
    auto eligible = [&](int i) {
        return owned(i) && i != current && (!after_drop || i != backupWeapon);
    };
    if (current < last) {
        if (framework::WeaponBehavior* w = weapon(current); w != nullptr && w->zoom_slider)
            w->zoom_slider->set_value(0.0f);
        for (int i = current; i <= last; ++i) {
            if (eligible(i)) {
                start_switch(i);
                return;
            }
        }
    }
    // Wraps round from slot 0. The last slot can be left out: either the loop above has tested it
    // or it is the current one. With 1, 2 and 5 owned and 5 as the last slot, 5 leads to 1.
    for (int i = 0; i < last; ++i) {
        if (eligible(i)) {
            start_switch(i);
            return;
        }
    }
}

// Holster wins over the number keys, and the lowest pressed number wins among those. Numbers past
// the last slot are ignored. Ownership is not tested here, as select_weapon() refuses slots that
// are not owned.
void PlayerWeapons::select_numbered(const framework::InputControl& input) {
    int target = -1;
    if (input.holster_press) {
        target = 0;
    } else {
        for (int n = 1; n <= 9; ++n) {
            if (input.select_slot_press[static_cast<std::size_t>(n)] && n <= last_slot()) {
                target = n;
                break;
            }
        }
    }
    if (target >= 0 && target != currentWeapon)
        start_switch(target);
}

// The single way into select_weapon(), used by start(), the selection functions, drop_weapon() and
// Change().
void PlayerWeapons::start_switch(int index) {
    start_routine(select_weapon(index), "SelectWeapon");
}

// Works in two halves around a wait: first it ends what the outgoing weapon was doing and lowers
// it, then it swaps the slots. Refused switches leave before any sound, animation or timing is
// touched.
engine::Routine PlayerWeapons::select_weapon(int index) {
    engine::GameObject* camera = framework::player_rig(engine()).camera();
    CameraAnimationComponent =
        camera != nullptr ? camera->get_component<engine::Animation>() : nullptr;
    framework::WeaponBehavior* outgoing = CurrentWeaponBehaviorComponent.get();
    engine::GameObject* mesh = outgoing != nullptr ? outgoing->weapon_mesh.get() : nullptr;
    WeaponMeshAnimationComponent =
        mesh != nullptr ? mesh->get_component<engine::Animation>() : nullptr;
    WeaponObjAnimationComponent = slot_animation(currentWeapon);

    // Cleared ahead of the early exits, so a refused switch also ends the automatic selection
    // after a drop.
    dropWeapon = false;
    if (!owned(index) && index != 0)
        co_return;
    framework::FPSWalker* walker = FPSWalkerComponent.get();
    if (walker != nullptr && walker->hide_weapon)
        co_return;
    // Leaving empty hands marks slot 0 as not owned, so cycling passes it by. Holstering still
    // reaches it, since index 0 skips the ownership test above.
    if (index != 0) {
        if (framework::WeaponBehavior* empty_hands = weapon(0))
            empty_hands->have_weapon = false;
    }
    if (framework::FPSPlayer* player = FPSPlayerComponent.get())
        player->zoomed = false;

    framework::Ironsights* sights = IronsightsComponent.get();
    // Sampled here because the flag is cleared further down, while the reload cleanup still needs
    // its old value.
    const bool reloading = sights != nullptr && sights->reloading;
    if (outgoing != nullptr) {
        engine::Animation* mesh_clips = WeaponMeshAnimationComponent.get();
        engine::ClipState* neutral = mesh_clips != nullptr ? mesh_clips->state("Neutral") : nullptr;
        // Applies to weapons that load a different number than a full clip, for example 1 of 8. A
        // reload cut short puts the mesh back through its Neutral clip and restarts the count of
        // loaded bullets.
        if (outgoing->bullets_per_clip != outgoing->bullets_to_reload && neutral != nullptr &&
            reloading) {
            neutral->speed = 1.5f;
            mesh_clips->play("Neutral");
            outgoing->bullets_reloaded = 0;
        }
    }
    if (sights != nullptr)
        sights->reloading = false;
    // Otherwise the reload routine could carry on for a weapon that is being put away.
    if (outgoing != nullptr)
        outgoing->stop_routine("Reload");

    const engine::Time& time = engine().time();
    // Dated back by one frame: at time 10.00 with a delta of 0.02 it becomes 9.98, so isSwitching
    // ends at 10.85.
    switchTime = static_cast<float>(time.time - time.delta_time);

    // Taken once for both the sound and the wait, so the switch made during scene start is silent
    // and swaps the slots without delay.
    const bool audible = settled();
    if (audible) {
        if (engine::AudioSourceComponent* source = aSource.get();
            source != nullptr && !changesnd.empty())
            source->play_one_shot(changesnd, 1.0f);
        if (engine::Animation* camera_clips = CameraAnimationComponent.get()) {
            if (engine::ClipState* clip = camera_clips->state("CameraSwitch")) {
                clip->time = 0.0f;
                camera_clips->cross_fade("CameraSwitch", kCameraSwitchFade);
            }
        }
    }

    // The end of the sprint clip is the lowered pose. If the walker already holds the weapon down
    // the clip jumps there; otherwise it plays from the beginning to lower the weapon.
    if (engine::Animation* clips = WeaponObjAnimationComponent.get()) {
        const char* name = sprint_clip(outgoing);
        if (engine::ClipState* clip = clips->state(name)) {
            if (weapon_lowered(walker)) {
                clip->set_normalized_time(1.0f);
            } else {
                clip->set_normalized_time(0.0f);
                clip->speed = kSprintClipSpeed;
                clips->cross_fade(name, kClipFade);
            }
        }
    }

    if (audible) {
        // A weapon with a melee swing delay gets the larger offset, -1.2 instead of -0.4. raise()
        // sets it back to 0.
        if (sights != nullptr)
            sights->switch_move =
                outgoing != nullptr && outgoing->melee_swing_delay != 0.0f ? -1.2f : -0.4f;
        co_await engine::wait_seconds(kLowerWait);
    }

    // Runs after the wait, so the slots are looked up afresh by index. raise() and park() both
    // read CurWeaponObjAnimationComponent, which therefore has to be set for the slot before
    // either is called.
    for (int i = 0; i <= last_slot(); ++i) {
        CurWeaponObjAnimationComponent = slot_animation(i);
        if (i == index)
            raise(i);
        else
            park(i);
    }
}

// Activates the slot and points the sights, player, camera kick and this class at its weapon. An
// empty slot changes nothing, so currentWeapon keeps its old value. A slot object without a
// WeaponBehavior still becomes current, with a null weapon.
void PlayerWeapons::raise(int index) {
    engine::GameObject* object = slot(index);
    if (object == nullptr)
        return;
    object->set_active(true);
    currentWeapon = index;
    engine::Transform& t = object->transform();
    const glm::vec3 p = t.local_position();
    // The new height builds on the old one: a local y of 0 becomes -0.3, and raising again without
    // park() in between would make it -0.9.
    t.set_local_position({p.x, 2.0f * p.y - 0.3f, p.z});

    framework::Ironsights* sights = IronsightsComponent.get();
    if (sights != nullptr && settled())
        sights->switch_move = 0.0f;

    framework::WeaponBehavior* incoming = weapon(index);
    if (engine::Animation* clips = CurWeaponObjAnimationComponent.get()) {
        const char* name = sprint_clip(incoming);
        if (engine::ClipState* clip = clips->state(name)) {
            // Starts from the lowered pose at the clip's end. A negative speed runs it backwards
            // to bring the weapon up; if the walker keeps weapons down, the positive speed leaves
            // it at the end.
            clip->set_normalized_time(1.0f);
            clip->speed =
                weapon_lowered(FPSWalkerComponent.get()) ? kSprintClipSpeed : -kSprintClipSpeed;
            clips->cross_fade(name, kClipFade);
        }
    }

    if (sights != nullptr) {
        sights->gun_transform = object;
        sights->gun_obj = object;
        sights->gun = incoming;
    }
    if (framework::FPSPlayer* player = FPSPlayerComponent.get())
        player->current_weapon = incoming;
    if (CameraKick* kick = CameraKickComponent.get())
        kick->gun = object;
    // Replaced only now, so until the swap the rest of the class still sees the outgoing weapon as
    // current.
    CurrentWeaponBehaviorComponent = incoming;
}

// Puts a slot away in the state raise() expects: at this object's position and with the sprint
// clip at its end. Deactivation comes last, after the clip and flags are set.
void PlayerWeapons::park(int index) {
    engine::GameObject* object = slot(index);
    if (object == nullptr)
        return;
    object->transform().set_position(transform().position());
    framework::WeaponBehavior* parked = weapon(index);
    if (engine::Animation* clips = CurWeaponObjAnimationComponent.get()) {
        if (engine::ClipState* clip = clips->state(sprint_clip(parked)))
            clip->set_normalized_time(1.0f);
    }
    if (parked != nullptr)
        parked->sprint_state = true;
    object->set_active(false);
}

// Takes the weapon from the player, throws a copy of it into the world and, if needed, picks what
// to hold next. The slot object itself stays in weaponOrder and only loses its have_weapon flag.
void PlayerWeapons::drop_weapon(int weapon_index) {
    framework::WeaponBehavior* dropped = weapon(weapon_index);
    if (dropped != nullptr)
        dropped->have_weapon = false;
    if (engine::AudioSourceComponent* second = second_source())
        second->stop();

    const framework::FPSWalker* walker = FPSWalkerComponent.get();
    const float forward = walker != nullptr ? walker->forward_input : 0.0f;
    float strength = 0.0f;
    // Walking forward throws harder and walking back softer: 8, 4 when standing, 2. After death it
    // is 4 when moving forward and 2 otherwise.
    if (deadDropped)
        strength = forward > 0.0f ? 4.0f : 2.0f;
    else
        strength = forward > 0.0f ? 8.0f : (forward < 0.0f ? 2.0f : 4.0f);

    // Asks the next input step to select another weapon. Dropping the backup does not ask for this
    // unless the player is dead.
    if ((currentWeapon != backupWeapon || deadDropped) && currentWeapon != 0)
        dropWeapon = true;
    // Must follow the clearing of have_weapon and come before the test below, which needs the
    // count without the dropped weapon.
    update_total_weapons();
    if (dropped != nullptr)
        throw_copy(*dropped, strength);

    // Death always leads to empty hands. Otherwise a switch starts here only when no counted
    // weapon is left: to the backup if it is owned and health is above 1, else to slot 0.
    if (deadDropped) {
        start_switch(0);
    } else if (totalWeapons == 0 && currentWeapon != 0 && currentWeapon != backupWeapon) {
        start_switch(owned(backupWeapon) && hit_points() > 1.0f ? backupWeapon : 0);
    }
}

// Spawns the drop a quarter metre ahead of the camera and a quarter below it. The push follows the
// body's forward direction, not the camera's, so looking up or down does not change it.
void PlayerWeapons::throw_copy(framework::WeaponBehavior& dropped, float strength) {
    const engine::GameObject* camera = framework::player_rig(engine()).camera();
    const engine::GameObject* body = playerObj.get();
    if (camera == nullptr || body == nullptr)
        return;
    const glm::vec3 forward = body->transform().forward();
    const glm::vec3 position =
        camera->transform().position() + forward * 0.25f + engine::kUp * -0.25f;
    engine::GameObject* copy = dropped.spawn_drop(position, camera->transform().rotation());
    if (copy == nullptr)
        return;
    // The rigid body may sit on the copy or on one of its children. Without one the copy stays in
    // the world but gets no push or spin.
    auto* body_rb = copy->get_component<engine::Rigidbody>();
    if (body_rb == nullptr)
        body_rb = copy->get_component_in_children<engine::Rigidbody>();
    if (body_rb == nullptr)
        return;
    body_rb->add_impulse(forward * strength);
    engine::Random& random = engine().random();
    // Each axis draws its own sign, so the torque of 7 about up and right comes in four
    // combinations.
    const float spin_up = random.value() > 0.5f ? kThrowTorque : -kThrowTorque;
    body_rb->add_torque_impulse(copy->transform().up() * spin_up);
    const float spin_right = random.value() > 0.5f ? kThrowTorque : -kThrowTorque;
    body_rb->add_torque_impulse(copy->transform().right() * spin_right);
}

// Counts from slot 1, so empty hands never add to the total. With the backup in slot 1 and weapons
// owned in 2 and 4, the result is 2.
void PlayerWeapons::update_total_weapons() {
    int total = 0;
    for (int i = 1; i <= last_slot(); ++i) {
        const framework::WeaponBehavior* w = weapon(i);
        if (w != nullptr && w->have_weapon && w->adds_to_total_weaps)
            ++total;
    }
    totalWeapons = total;
}

// Switches to the highest owned slot other than the current one, or does nothing if there is none.
// It does not consult input_open(), so a caller can start a switch while input is closed.
void PlayerWeapons::Change() {
    for (int i = last_slot(); i >= 0; --i) {
        if (owned(i) && i != currentWeapon) {
            start_switch(i);
            return;
        }
    }
}

engine::AudioSourceComponent* PlayerWeapons::second_source() const {
    return aSources.size() > 1 ? aSources[1].get() : nullptr;
}

// audioPaused records that the pause was made here, so a source that was already silent when time
// stopped is not started again when time resumes.
void PlayerWeapons::handle_audio_pause() {
    engine::AudioSourceComponent* second = second_source();
    if (second == nullptr)
        return;
    const float scale = engine().time().time_scale;
    if (scale > 0.0f && audioPaused) {
        second->unpause();
        audioPaused = false;
    } else if (scale <= 0.0f && !audioPaused && second->is_playing()) {
        second->pause();
        audioPaused = true;
    }
}

// Keeps this object at the camera's position, which is also where park() puts the inactive
// weapons. Without a camera it stays where it was.
void PlayerWeapons::late_update() {
    if (const engine::GameObject* camera = framework::player_rig(engine()).camera())
        transform().set_position(camera->transform().position());
}

// Exposes weapon state and three methods by name. The strings are separate from the C++ names, as
// with "switching" for isSwitching, and have to stay the same when a member is renamed.
void PlayerWeapons::register_type(engine::TypeRegistry& types) {
    types.add<PlayerWeapons>("PlayerWeapons")
        .field("CurrentWeaponBehaviorComponent", &PlayerWeapons::CurrentWeaponBehaviorComponent)
        .field("firstWeapon", &PlayerWeapons::firstWeapon)
        .field("backupWeapon", &PlayerWeapons::backupWeapon)
        .field("maxWeapons", &PlayerWeapons::maxWeapons)
        .field("totalWeapons", &PlayerWeapons::totalWeapons)
        .field("currentWeapon", &PlayerWeapons::currentWeapon)
        .field("weaponOrder", &PlayerWeapons::weaponOrder)
        .field("playerObj", &PlayerWeapons::playerObj)
        .field("ammoGuiObj", &PlayerWeapons::ammoGuiObj)
        .field("ammoGuiObjInstance", &PlayerWeapons::ammoGuiObjInstance)
        .field("waterMuzzleFlashColor", &PlayerWeapons::waterMuzzleFlashColor)
        .field("switchTime", &PlayerWeapons::switchTime)
        .field("sprintSwitchTime", &PlayerWeapons::sprintSwitchTime)
        .field("switching", &PlayerWeapons::isSwitching)
        .field("sprintSwitching", &PlayerWeapons::sprintSwitching)
        .field("changesnd", &PlayerWeapons::changesnd)
        .method("Change", &PlayerWeapons::Change)
        .method("UpdateTotalWeapons", &PlayerWeapons::update_total_weapons)
        .method("DropWeapon", &PlayerWeapons::drop_weapon);
}

}  // namespace kw::player
