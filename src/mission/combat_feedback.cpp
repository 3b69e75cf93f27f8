/*
 * Draws the player's combat feedback from two sources: hits pushed in through confirm_hit, and the
 * state of the player and gun, polled each frame. Both end as a start time kept in members, from
 * which late_update works out the pictures' alpha afresh, so a new event simply restarts its
 * clock. start takes the hurts counted so far as seen, and later ones are noticed by the counter
 * changing. Nothing here alters the player or the gun.
 */
#include "mission/combat_feedback.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "mission/hurt_bearing.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/engine/ui/rect_transform.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/weapon_behavior.hpp"

namespace kw::mission {
namespace {

// The marker colours carry no alpha, because the fade sets it separately.
constexpr glm::vec3 kBodyMarker{1.0f, 1.0f, 1.0f};
constexpr glm::vec3 kHeadMarker{1.0f, 0.22f, 0.15f};
constexpr glm::vec4 kAmmoColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kEmptyColor{1.0f, 0.35f, 0.3f, 1.0f};
// The red edge right after a hit, and the faint one that stays while health is low.
constexpr float kEdgePeak = 0.6f;
constexpr float kLowHealth = 30.0f;
constexpr float kLowHealthEdge = 0.3f;

// Looked up afresh on each call and not cached; the result is null while the rig has no body or
// the body has no FPSPlayer, so callers must test it.
framework::FPSPlayer* player_of(const engine::Engine& engine) {
    engine::GameObject* body = framework::player_rig(engine).body();
    return body != nullptr ? body->get_component<framework::FPSPlayer>() : nullptr;
}

// The object shows only while `alpha` can be seen, so a faded picture is not left on screen.
void show(engine::Image& image, float alpha) {
    image.color.a = alpha;
    image.game_object().set_active(alpha > 0.0f);
}

}  // namespace

void CombatFeedback::start() {
    if (const framework::FPSPlayer* player = player_of(engine()))
        hurt_seen_ = player->hurt_count;
    for (engine::Image* image : {hit_marker.get(), hurt_edge.get(), hurt_arrow.get()}) {
        if (image != nullptr)
            show(*image, 0.0f);
    }
}

void CombatFeedback::confirm_hit(HitKind kind) {
    const std::uint64_t frame = engine().time().frame_count;
    // The frame number stands for the shot. A head hit and then a body hit in frame 120 leave
    // Head; a body hit in frame 121 replaces it with Body. Either way the marker's time starts
    // again.
    const bool head_this_shot = marker_kind_ == HitKind::Head && marker_frame_ == frame;
    marker_kind_ = head_this_shot ? HitKind::Head : kind;
    marker_frame_ = frame;
    marker_since_ = engine().time().unscaled_time;
}

// Still set while out_of_play hides the picture, since it is cleared by age alone in show_marker.
std::optional<HitKind> CombatFeedback::marker() const {
    return marker_kind_;
}

bool CombatFeedback::out_of_play() const {
    if (engine().time().time_scale <= 0.0f)
        return true;
    // With no view camera at all, the game counts as in play.
    const engine::Camera* view = engine::view_camera(engine());
    return view != nullptr && &view->game_object() != framework::player_rig(engine()).camera();
}

void CombatFeedback::late_update() {
    const double now = engine().time().unscaled_time;
    show_ammo();
    show_marker(now);
    show_hurt(now);
}

void CombatFeedback::show_ammo() {
    engine::Text* label = ammo_label.get();
    if (label == nullptr)
        return;
    const framework::FPSPlayer* player = player_of(engine());
    const framework::WeaponBehavior* gun =
        player != nullptr ? player->current_weapon.get() : nullptr;
    // A weapon with a non-zero melee_swing_delay gets no counter, as if the player were unarmed.
    const bool armed = gun != nullptr && gun->have_weapon && gun->melee_swing_delay == 0.0f;
    label->game_object().set_active(armed);
    if (!armed)
        return;
    // The text is rebuilt only when a count changes; the initial -1 values make the first real
    // counts differ and so get written. The colour follows the magazine alone, so "0 / 25" is
    // already red.
    if (gun->bullets_left != shown_clip_ || gun->ammo != shown_spare_) {
        shown_clip_ = gun->bullets_left;
        shown_spare_ = gun->ammo;
        label->set_text(std::to_string(shown_clip_) + " / " + std::to_string(shown_spare_));
        label->color = shown_clip_ > 0 ? kAmmoColor : kEmptyColor;
    }
    if (engine::GameObject* bar = reload_bar.get())
        bar->set_active(gun->reloading());
    if (engine::Image* fill = reload_fill.get())
        fill->set_fill_amount(gun->reload_progress());
}

void CombatFeedback::show_marker(double now) {
    engine::Image* image = hit_marker.get();
    // Expiry comes before the image test, so marker() stays right even when no hit_marker is set.
    if (marker_kind_ && now - marker_since_ >= marker_time)
        marker_kind_.reset();
    if (image == nullptr)
        return;
    if (!marker_kind_ || out_of_play()) {
        show(*image, 0.0f);
        return;
    }
    const bool head = *marker_kind_ == HitKind::Head;
    image->sprite = head ? "hitmarker_head" : "hitmarker";
    const glm::vec3 rgb = head ? kHeadMarker : kBodyMarker;
    image->color = glm::vec4(rgb, image->color.a);
    // Full for the first half, then fading out.
    const auto t = static_cast<float>((now - marker_since_) / std::max(marker_time, 1.0e-3f));
    // With marker_time 0.25, an age of 0.1 s gives t = 0.4 and 1.2, clamped to 1; at 0.1875 s, t =
    // 0.75 gives 0.5.
    show(*image, std::clamp(2.0f - 2.0f * t, 0.0f, 1.0f));
}

void CombatFeedback::show_hurt(double now) {
    const framework::FPSPlayer* player = player_of(engine());
    if (player == nullptr)
        return;
    if (player->hurt_count != hurt_seen_) {
        hurt_seen_ = player->hurt_count;
        hurt_since_ = now;
        // An unknown origin clears the old one, or the arrow would point at the previous shooter.
        hurt_from_ = player->hurt_from_known ? std::optional(player->hurt_from) : std::nullopt;
    }
    // hurt_since_ starts at 0, so without this test the first moments of game time would look like
    // a fresh hurt.
    const bool hurt_once = hurt_seen_ > 0;
    const auto age = static_cast<float>((now - hurt_since_) / std::max(hurt_time, 1.0e-3f));
    const float fade = hurt_once ? std::clamp(1.0f - age, 0.0f, 1.0f) : 0.0f;
    if (engine::Image* edge = hurt_edge.get()) {
        // At 15 hit points the faint edge is 0.3 * (1 - 0.5) = 0.15. The flash falls with the
        // square of fade, reaching the same 0.15 at half time, and the larger of the two is shown.
        const float low = player->dead || player->hit_points >= kLowHealth
                              ? 0.0f
                              : kLowHealthEdge * (1.0f - player->hit_points / kLowHealth);
        show(*edge, std::max(kEdgePeak * fade * fade, low));
    }
    engine::Image* arrow = hurt_arrow.get();
    if (arrow == nullptr)
        return;
    const engine::GameObject* eye = framework::player_rig(engine()).camera();
    std::optional<float> bearing;
    if (fade > 0.0f && hurt_from_ && eye != nullptr) {
        const engine::Transform& view = eye->transform();
        bearing = hurt_bearing(view.position(), view.rotation(), *hurt_from_);
    }
    if (!bearing || out_of_play()) {
        show(*arrow, 0.0f);
        return;
    }
    arrow->rotation = *bearing;
    if (auto* rect = arrow->get_component<engine::RectTransform>()) {
        // With the default radius, a bearing of 0 puts the arrow at (0, -150) and 90 at (150, 0),
        // matching its rotation.
        const float radians = glm::radians(*bearing);
        rect->position = glm::vec2(std::sin(radians), -std::cos(radians)) * hurt_arrow_radius;
    }
    show(*arrow, fade);
}

// Scenes refer to these strings, so changing one breaks the scenes that use it.
void CombatFeedback::register_type(engine::TypeRegistry& types) {
    types.add<CombatFeedback>("CombatFeedback")
        .field("ammo_label", &CombatFeedback::ammo_label)
        .field("reload_bar", &CombatFeedback::reload_bar)
        .field("reload_fill", &CombatFeedback::reload_fill)
        .field("hit_marker", &CombatFeedback::hit_marker)
        .field("hurt_edge", &CombatFeedback::hurt_edge)
        .field("hurt_arrow", &CombatFeedback::hurt_arrow)
        .field("hurt_arrow_radius", &CombatFeedback::hurt_arrow_radius)
        .field("marker_time", &CombatFeedback::marker_time)
        .field("hurt_time", &CombatFeedback::hurt_time);
}

}  // namespace kw::mission
