/*
 * Keeps the player's hit points, runs the death fade and eases the time scale back to normal.
 * Damage comes in through apply_damage, while update() catches hit points lowered by other code;
 * both lead to die(), which sets dead at once and starts the routine. The game's hooks get the
 * frame, contacts and the death.
 */
#include "platform/framework/fps_player.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/audio_source_component.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/framework/hook_tables.hpp"

namespace kw::framework {

namespace {

// Bullet time speeds up by this times the frame's game-time delta.
constexpr float kBulletTimeRate = 3.0f;
// Closer than this to normal speed snaps to it.
constexpr float kBulletTimeSnap = 0.05f;

}  // namespace

void FPSPlayer::apply_damage(float damage, std::optional<glm::vec3> from) {
    if (dead)
        return;
    const float taken = damage * damage_scale;
    // Counted before the death check, so the killing hit is recorded too.
    if (taken > 0.0f) {
        ++hurt_count;
        hurt_from_known = from.has_value();
        hurt_from = from.value_or(glm::vec3(0.0f));
    }
    hit_points -= taken;
    // The limit is 1, not 0: with 30 hit points and a damage_scale of 1.5, a hit of 19.6 takes
    // 29.4 and the remaining 0.6 means death.
    if (hit_points < 1.0f)
        die();
    else if (taken > 0.0f)
        play(pain_sound);
}

void FPSPlayer::start() {
    // The time scale belongs to the engine, so an earlier value could otherwise carry over.
    engine().set_time_scale(1.0f);
    if (remove_prefab_root && transform().parent() != nullptr)
        transform().set_parent(nullptr);
}

void FPSPlayer::update() {
    // The hook goes first, so hit points it lowers are checked in the same frame. It keeps running
    // after death.
    if (auto& hook = player_hooks().per_frame)
        hook(*this);
    if (!dead && hit_points < 1.0f)
        die();
    ease_time_scale();
}

void FPSPlayer::on_collision_enter(const engine::Collision& collision) {
    if (auto& hook = player_hooks().collision)
        hook(*this, collision);
}

void FPSPlayer::on_trigger_enter(engine::Collider& other) {
    if (auto& hook = player_hooks().collision) {
        engine::Collision contact;
        contact.collider = &other;
        contact.game_object = &other.game_object();
        contact.point = other.transform().position();
        hook(*this, contact);
    }
}

void FPSPlayer::ease_time_scale() {
    engine::Engine& e = engine();
    const float scale = e.time().time_scale;
    // A scale of 0 is a pause, which easing must not end.
    if (!bullet_time || scale <= 0.0f || scale == 1.0f)
        return;
    // The delta is itself scaled, so recovery starts slowly: at scale 0.3 a real frame of 1/60 s
    // gives 0.005 s and a step of 0.015, making 0.315.
    const float step = kBulletTimeRate * e.time().delta_time;
    float next = std::abs(1.0f - scale) <= step ? 1.0f : scale + (scale < 1.0f ? step : -step);
    if (std::abs(1.0f - next) <= kBulletTimeSnap)
        next = 1.0f;
    e.set_time_scale(next);
}

void FPSPlayer::die() {
    // Set before the routine starts, so another hit in the same frame is ignored.
    dead = true;
    start_routine(death_routine(), "Death");
}

engine::Routine FPSPlayer::death_routine() {
    if (auto& hook = player_hooks().death)
        hook(*this);
    play(death_sound);
    fade_alpha = 0.0f;
    // Unscaled time lets the fade go on while the game is paused. With fade_time 2, alpha is 0.25
    // after half a second; with 0, it is 1 after one frame.
    const double began = engine().time().unscaled_time;
    while (fade_alpha < 1.0f) {
        co_await engine::next_frame();
        const double elapsed = engine().time().unscaled_time - began;
        fade_alpha =
            fade_time > 0.0f ? std::min(1.0f, static_cast<float>(elapsed / fade_time)) : 1.0f;
    }
}

void FPSPlayer::play(const std::string& clip) {
    if (clip.empty())
        return;
    auto* source = get_component<engine::AudioSourceComponent>();
    if (source == nullptr)
        source = &game_object().add_component<engine::AudioSourceComponent>();
    source->play_one_shot(clip);
}

void FPSPlayer::register_type(engine::TypeRegistry& types) {
    // Run-time state such as dead, fade_alpha and the hurt fields is not offered to scenes.
    types.add<FPSPlayer>("FPSPlayer")
        .field("hit_points", &FPSPlayer::hit_points)
        .field("maximum_hit_points", &FPSPlayer::maximum_hit_points)
        .field("remove_prefab_root", &FPSPlayer::remove_prefab_root)
        .field("bullet_time", &FPSPlayer::bullet_time)
        .field("fade_time", &FPSPlayer::fade_time)
        .field("death_sound", &FPSPlayer::death_sound)
        .field("pain_sound", &FPSPlayer::pain_sound);
}

}  // namespace kw::framework
