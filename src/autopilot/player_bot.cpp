#include "autopilot/player_bot.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "autopilot/screen.hpp"
#include "autopilot/sight.hpp"
#include "autopilot/vantage.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/math.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/fps_walker.hpp"
#include "platform/framework/ironsights.hpp"
#include "platform/framework/mouse_look.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/weapon_behavior.hpp"

namespace kw::autopilot {
namespace {

using engine::Key;
using engine::MouseButton;

// Sights this narrow are a telescopic scope.
constexpr float kScopeFov = 20.0f;
// How far a soldier is made out: with the naked eye, and through a scope.
constexpr float kEyeRange = 160.0f;
constexpr float kScopeRange = 450.0f;
// Zoom in once the target is this close to the crosshair, degrees.
constexpr float kZoomWithin = 6.0f;
// Sizes of what is aimed at, metres: the head's radius and half a chest.
constexpr float kHeadRadius = 0.12f;
constexpr float kChestRadius = 0.2f;
// A turn longer than this (degrees) overshoots, when the hand does.
constexpr float kOvershootFrom = 3.0f;
// The overshoot is corrected once the crosshair comes this close to where it went (degrees).
constexpr float kOvershootReached = 1.0f;
// A panel is read this long (real seconds) before its button is pressed.
constexpr double kReadPanel = 0.6;
// The rig keeps weapon input out this long after the scene loads.
constexpr double kSettle = 2.2;
constexpr double kSwitchEvery = 1.3;
// More switches than the rig has slots: it carries no scope.
constexpr int kMostSwitches = 10;
// A soldier lost from sight is looked for where he was seen, this long (game seconds).
constexpr double kRemember = 2.5;
constexpr double kWalkFor = 6.0;
constexpr double kStuckAfter = 1.5;
constexpr float kArrived = 0.8f;
// Real seconds between two glances at the panels and the heads-up display.
constexpr double kGlanceEvery = 0.25;
// Hurt from farther than this off a target in view (degrees), the bot turns to face the
// shooter; the turn is over within half of it, or this long after the hit (game seconds).
constexpr float kThreatCone = 35.0f;
constexpr double kThreatFor = 2.5;
// Real seconds between two presses of a stance key.
constexpr double kStanceEvery = 1.0;
// Facing a shot in the arena, the eye comes to this pitch: the hunters stand on its floor.
constexpr float kArenaLook = -3.0f;

struct Gun {
    bool scoped = false;
    bool empty = false;  // nothing in the clip
    bool dry = false;    // nothing in the clip nor in reserve
    bool reloading = false;
    bool ready = false;     // the bolt is back since the last shot
    float zoom_fov = 0.0f;  // degrees when zoomed
};

float degrees_per_unit(const engine::GameObject& body, const Eye& eye) {
    const auto* look = body.get_component<framework::MouseLook>();
    const auto* sights = body.get_component<framework::Ironsights>();
    if (look == nullptr)
        return 0.0f;
    float scale = 1.0f;
    if (sights != nullptr && sights->default_fov() > 0.0f)
        scale = std::min(1.0f, eye.vertical_fov / sights->default_fov());
    return look->sensitivity_x * scale;
}

// About normal, mean 0 and deviation 1: four uniform draws summed (no library distribution, so
// every machine draws the same).
float about_normal(engine::Random& random) {
    const float sum = random.value() + random.value() + random.value() + random.value();
    return (sum - 2.0f) * std::sqrt(3.0f);
}

}  // namespace

PlayerBot::PlayerBot(std::uint64_t seed, Skill skill)
    : skill_(skill),
      profile_(&profile_of(skill)),
      random_(seed ^ 0x6b657374726c6274ull),
      skill_random_(seed ^ 0x736b696c6c736565ull) {}

void PlayerBot::reset(engine::Engine& engine) {
    controls_.release_all(engine.input());
    const std::uint64_t seed = random_.next_u64();
    const std::uint64_t skill_seed = skill_random_.next_u64();
    *this = PlayerBot(0, skill_);
    random_.seed(seed);
    skill_random_.seed(skill_seed);
}

void PlayerBot::drive(engine::Engine& engine, const Screen& screen) {
    engine::Input& input = engine.input();
    controls_.begin_frame(input);
    if (press_panels(engine, screen))
        return;
    engine::GameObject* body = framework::player_rig(engine).body();
    const auto* player = body != nullptr ? body->get_component<framework::FPSPlayer>() : nullptr;
    const engine::Camera* camera = engine::view_camera(engine);
    // Dead, paused, or the kill camera shows the last shot: hands off.
    if (player == nullptr || player->dead || engine.time().time_scale <= 0.0f ||
        camera == nullptr || !framework::is_within(camera->game_object(), *body)) {
        controls_.release_all(input);
        return;
    }
    play(engine, screen, *body);
}

bool PlayerBot::press_panels(engine::Engine& engine, const Screen& screen) {
    // A glance at the screen now and then, as long as no panel is being read.
    const double now = engine.time().unscaled_time;
    if (panel_seen_ < 0.0 && now - last_glance_ < kGlanceEvery && engine.time().time_scale > 0.0f)
        return false;
    last_glance_ = now;
    static constexpr const char* kPress[] = {"IntsPanel/Close", "WaveBrief/Close",
                                             "PausePanel/Resume"};
    for (const char* name : kPress) {
        const auto path = screen.button(name);
        if (!path)
            continue;
        controls_.release_all(engine.input());
        if (panel_seen_ < 0.0)
            panel_seen_ = now;
        if (now - panel_seen_ >= kReadPanel) {
            engine.input().click_ui(*path);
            panel_seen_ = -1.0;
        }
        return true;
    }
    panel_seen_ = -1.0;
    return false;
}

// Valid for this frame only.
struct PlayerBot::Moment {
    engine::GameObject& body;
    const framework::FPSPlayer& player;
    const framework::WeaponBehavior* weapon;  // in hand, or nullptr
    Eye eye;
    double now;  // game seconds
    float dt;    // real seconds of this frame
    float degrees_per_unit;
    Gun gun;
};

PlayerBot::Moment PlayerBot::moment(engine::Engine& engine, engine::GameObject& body,
                                    const Eye& eye) const {
    const double now = engine.time().time;
    const float dt =
        engine.time().unscaled_delta_time > 0.0f ? engine.time().unscaled_delta_time : 1.0f / 60.0f;
    const auto& player = *body.get_component<framework::FPSPlayer>();
    const framework::WeaponBehavior* weapon = player.current_weapon.get();
    Gun gun;
    if (weapon != nullptr) {
        gun.scoped = weapon->can_zoom && weapon->zoom_fov <= kScopeFov;
        gun.empty = weapon->bullets_left <= 0;
        gun.dry = gun.empty && weapon->ammo <= 0;
        gun.reloading = weapon->reloading();
        gun.ready = now - last_shot_ >= weapon->fire_rate + 0.05;
        gun.zoom_fov = weapon->current_zoom_fov();
    }
    return {body, player, weapon, eye, now, dt, degrees_per_unit(body, eye), gun};
}

void PlayerBot::play(engine::Engine& engine, const Screen& screen, engine::GameObject& body) {
    const auto eye = eye_of(engine);
    if (!eye)
        return;
    const Moment m = moment(engine, body, *eye);
    glance_at_hud(engine, screen, m);
    if (take_arena_stance(engine, m))
        return;
    if (ready_gun(engine, m))
        return;
    const auto seen =
        visible_soldiers(engine, m.eye, &body, m.player.zoomed ? kScopeRange : kEyeRange);
    const Sighting* pick = choose_target(seen, m);
    if (shot_at_from_elsewhere(m, pick) && face_threat(engine, m))
        return;
    if (pick != nullptr) {
        engage(engine, m, *pick);
        return;
    }
    if (recall_last_sighting(engine, m))
        return;
    stand_down(engine, m);
    if (!walk_on(engine, m))
        look_around(engine, m);
}

bool PlayerBot::ready_gun(engine::Engine& engine, const Moment& m) {
    engine::Input& input = engine.input();
    // The scoped rifle ran dry, or a round of the weapons shows none: the other gun will do.
    if ((m.gun.scoped && m.gun.dry) || switches_ >= kMostSwitches)
        skip_scope_ = true;
    // The right gun in hand: a scope while it has rounds, else anything that still fires.
    const bool settled = engine.time().time_since_level_load() >= kSettle;
    const bool wrong_gun = m.weapon == nullptr || m.gun.dry || (!m.gun.scoped && !skip_scope_);
    if (settled && wrong_gun && m.now - last_switch_ >= kSwitchEvery) {
        controls_.hold(input, MouseButton::Right, false);
        controls_.tap(input, Key::Tab);
        last_switch_ = m.now;
        ++switches_;
        return true;
    }
    if (m.gun.empty && !m.gun.reloading && !m.gun.dry && m.now - last_reload_ >= 1.0) {
        controls_.hold(input, MouseButton::Right, false);
        controls_.tap(input, Key::R);
        last_reload_ = m.now;
        return true;
    }
    return false;
}

const Sighting* PlayerBot::choose_target(const std::vector<Sighting>& seen, const Moment& m) {
    for (const Sighting& s : seen) {
        if (target_ && s.soldier.get() == target_.get())
            return &s;
    }
    const Sighting* pick = nullptr;
    float best = 1e9f;
    for (const Sighting& s : seen) {
        const float cost =
            engine::angle_between(m.eye.forward, s.point - m.eye.position) + s.distance * 0.05f;
        if (cost < best) {
            best = cost;
            pick = &s;
        }
    }
    target_ = pick != nullptr ? pick->soldier : engine::Ref<engine::GameObject>();
    steady_for_ = 0.0;
    last_bearing_.reset();
    noticed_at_ = m.now;
    reacted_ = false;
    wants_head_ =
        profile_->head_preference >= 1.0f || skill_random_.value() < profile_->head_preference;
    overshoot_ = {};
    draw_rest_error();
    return pick;
}

void PlayerBot::draw_rest_error() {
    rest_error_ = {};
    if (profile_->rest_error > 0.0f) {
        rest_error_.yaw = about_normal(skill_random_) * profile_->rest_error;
        rest_error_.pitch = about_normal(skill_random_) * profile_->rest_error;
    }
}

glm::vec3 PlayerBot::aim_point(engine::Engine& engine, const Moment& m, const Sighting& target,
                               bool& head) {
    glm::vec3 point = target.point;
    head = target.head;
    if (head && !wants_head_ &&
        line_clear(engine, m.eye.position, target.chest, *target.soldier, &m.body)) {
        point = target.chest;
        head = false;
    }
    const Angles off{overshoot_.yaw + rest_error_.yaw, overshoot_.pitch + rest_error_.pitch};
    if (off.yaw == 0.0f && off.pitch == 0.0f)
        return point;
    const glm::vec3 to = point - m.eye.position;
    const Angles at = angles_of(to);
    return m.eye.position +
           direction_of({at.yaw + off.yaw, at.pitch + off.pitch}) * glm::length(to);
}

void PlayerBot::engage(engine::Engine& engine, const Moment& m, const Sighting& target) {
    engine::Input& input = engine.input();
    if (mode_ == Mode::Walk)
        controls_.hold(input, Key::W, false);
    mode_ = Mode::Engage;
    last_seen_ = target.point;
    last_seen_time_ = m.now;
    swept_ = 0.0f;
    nothing_since_ = m.now;
    // Taking in who came into view before the hand moves.
    if (!reacted_) {
        if (m.now - noticed_at_ < profile_->reaction)
            return;
        reacted_ = true;
        const Angles turn =
            turn_between(angles_of(m.eye.forward), angles_of(target.point - m.eye.position));
        if (profile_->overshoot > 0.0f &&
            std::max(std::abs(turn.yaw), std::abs(turn.pitch)) > kOvershootFrom) {
            const float share = profile_->overshoot * skill_random_.range(0.5f, 1.5f);
            overshoot_ = {turn.yaw * share, turn.pitch * share};
        }
    }
    bool head = false;
    const glm::vec3 to = aim_point(engine, m, target, head) - m.eye.position;
    const float error = engine::angle_between(m.eye.forward, to);
    const bool zoomed = m.player.zoomed && m.eye.vertical_fov <= m.gun.zoom_fov + 0.5f;
    controls_.hold(input, MouseButton::Right,
                   m.gun.scoped && !m.gun.reloading && error < kZoomWithin);
    // The eye follows the target's own movement, whatever the hand is off by.
    const Angles seen = angles_of(target.point - m.eye.position);
    const Angles drift = last_bearing_ ? turn_between(*last_bearing_, seen) : Angles{};
    last_bearing_ = seen;
    turn_toward(engine, m.eye.forward, angles_of(to), m.dt, m.degrees_per_unit,
                m.player.zoomed ? profile_->scope_turn : profile_->hip_turn, drift);
    if ((overshoot_.yaw != 0.0f || overshoot_.pitch != 0.0f) && error < kOvershootReached)
        overshoot_ = {};
    const float radius = head ? kHeadRadius : kChestRadius;
    const float tolerance =
        glm::degrees(std::atan(radius / std::max(target.distance, 1.0f))) * profile_->aim_share;
    steady_for_ = error < tolerance ? steady_for_ + m.dt : 0.0;
    if ((zoomed || !m.gun.scoped) && steady_for_ + 1e-6 >= profile_->settle && !m.gun.empty &&
        !m.gun.reloading && m.gun.ready) {
        controls_.click(input, MouseButton::Left);
        last_shot_ = m.now;
        steady_for_ = 0.0;
        draw_rest_error();
    }
}

bool PlayerBot::recall_last_sighting(engine::Engine& engine, const Moment& m) {
    last_bearing_.reset();
    const bool fallen = !target_ || target_->is_destroying() ||
                        !(target_->compare_tag("Guard") || target_->compare_tag("Killed"));
    if (fallen || m.now - last_seen_time_ >= kRemember)
        return false;
    turn_toward(engine, m.eye.forward, angles_of(last_seen_ - m.eye.position), m.dt,
                m.degrees_per_unit, m.player.zoomed ? profile_->scope_turn : profile_->hip_turn);
    return true;
}

void PlayerBot::stand_down(engine::Engine& engine, const Moment& m) {
    engine::Input& input = engine.input();
    controls_.hold(input, MouseButton::Right, false);
    if (mode_ == Mode::Engage) {
        mode_ = Mode::Look;
        nothing_since_ = m.now;
        swept_ = 0.0f;
    }
    // A quiet moment is the time to fill the clip.
    const framework::WeaponBehavior* weapon = m.weapon;
    if (weapon != nullptr && weapon->bullets_left < weapon->bullets_per_clip / 2 &&
        weapon->ammo > 0 && !m.gun.reloading && m.now - last_reload_ >= 3.0) {
        controls_.tap(input, Key::R);
        last_reload_ = m.now;
    }
}

bool PlayerBot::walk_on(engine::Engine& engine, const Moment& m) {
    if (mode_ != Mode::Walk) {
        if (swept_ < 360.0f || m.now - nothing_since_ < profile_->walk_after)
            return false;
        const auto next = next_vantage(engine, m.body, visited_, random_);
        if (!next) {
            swept_ = 0.0f;
            nothing_since_ = m.now;
            return false;
        }
        visited_.push_back(m.body.transform().position());
        destination_ = *next;
        mode_ = Mode::Walk;
        walk_started_ = m.now;
        progress_time_ = m.now;
        best_distance_ = 1e9f;
    }
    walk(engine, m);
    return true;
}

void PlayerBot::look_around(engine::Engine& engine, const Moment& m) {
    const Angles now = angles_of(m.eye.forward);
    const float step = profile_->sweep_turn * m.dt;
    const float before = swept_;
    swept_ += step;
    // Each full turn looks at another height: from a roof the streets, the roofs across,
    // farther down; on the arena's floor near the horizon, where the hunters come.
    if (static_cast<int>(before / 360.0f) != static_cast<int>(swept_ / 360.0f))
        sweep_height_ = static_cast<int>(swept_ / 360.0f) % 3;
    static constexpr float kRoofPitches[] = {-28.0f, -12.0f, -50.0f};
    static constexpr float kArenaPitches[] = {-4.0f, -9.0f, -2.0f};
    const auto height = static_cast<std::size_t>(sweep_height_);
    const Angles wanted{now.yaw + step, arena_ ? kArenaPitches[height] : kRoofPitches[height]};
    const Angles turn = turn_between(now, wanted);
    engine.input().add_mouse_motion(turn.yaw / m.degrees_per_unit,
                                    std::clamp(turn.pitch, -step, step) / m.degrees_per_unit);
}

void PlayerBot::walk(engine::Engine& engine, const Moment& m) {
    engine::Input& input = engine.input();
    glm::vec3 to = destination_ - m.body.transform().position();
    to.y = 0.0f;
    const float distance = glm::length(to);
    if (distance + 0.2f < best_distance_) {
        best_distance_ = distance;
        progress_time_ = m.now;
    }
    if (distance < kArrived || m.now - walk_started_ > kWalkFor ||
        m.now - progress_time_ > kStuckAfter) {
        controls_.hold(input, Key::W, false);
        mode_ = Mode::Look;
        swept_ = 0.0f;
        nothing_since_ = m.now;
        return;
    }
    const Angles wanted{angles_of(to).yaw, -6.0f};
    const Angles turn = turn_between(angles_of(m.eye.forward), wanted);
    turn_toward(engine, m.eye.forward, wanted, m.dt, m.degrees_per_unit, profile_->hip_turn);
    controls_.hold(input, Key::W, std::abs(turn.yaw) < 20.0f);
}

void PlayerBot::glance_at_hud(engine::Engine& engine, const Screen& screen, const Moment& m) {
    if (m.now - last_hud_ < kGlanceEvery)
        return;
    last_hud_ = m.now;
    arena_ = screen.number_after("Wave ").has_value();
    // The arrow comes back at full strength with each hit, then fades.
    const auto arrow = screen.picture("HurtArrow");
    if (arrow && arrow->alpha > arrow_alpha_) {
        threat_ = Angles{angles_of(m.eye.forward).yaw + arrow->rotation,
                         arena_ ? kArenaLook : angles_of(m.eye.forward).pitch};
        hurt_at_ = m.now;
    }
    arrow_alpha_ = arrow ? arrow->alpha : 0.0f;
    const auto health = screen.slider("Vitals/Health");
    const auto kits = screen.number("Medic/Count");
    if (m.now < next_medic_ || !health || !kits || *kits <= 0 || *health >= profile_->medic_below)
        return;
    if (const auto button = screen.button("Vitals/Medic")) {
        engine.input().click_ui(*button);
        next_medic_ = m.now + 1.75;
    }
}

bool PlayerBot::take_arena_stance(engine::Engine& engine, const Moment& m) {
    const auto* walker = m.body.get_component<framework::FPSWalker>();
    if (!arena_ || walker == nullptr || m.now - last_stance_ < kStanceEvery)
        return false;
    // Crouch toggles; prone from standing is one press, and so is crouched to prone.
    const Stance now = walker->prone      ? Stance::Prone
                       : walker->crouched ? Stance::Crouched
                                          : Stance::Standing;
    if (now == profile_->arena_stance)
        return false;
    last_stance_ = m.now;
    const bool prone_key = profile_->arena_stance == Stance::Prone || now == Stance::Prone;
    controls_.tap(engine.input(), prone_key ? Key::Z : Key::C);
    return true;
}

bool PlayerBot::shot_at_from_elsewhere(const Moment& m, const Sighting* target) const {
    if (!threat_ || m.now - hurt_at_ >= kThreatFor)
        return false;
    if (target != nullptr && !profile_->leaves_target_for_hit)
        return false;
    // The one already in the sights is dealt with first.
    if (target != nullptr && reacted_ &&
        engine::angle_between(m.eye.forward, target->point - m.eye.position) < kZoomWithin)
        return false;
    const float off = target != nullptr
                          ? std::abs(engine::delta_angle(
                                angles_of(target->point - m.eye.position).yaw, threat_->yaw))
                          : 180.0f;
    return off > kThreatCone;
}

bool PlayerBot::face_threat(engine::Engine& engine, const Moment& m) {
    if (!threat_)
        return false;
    const Angles turn = turn_between(angles_of(m.eye.forward), *threat_);
    if (m.now - hurt_at_ >= kThreatFor || std::abs(turn.yaw) < kThreatCone * 0.5f) {
        threat_.reset();
        // Whoever was lost from sight meanwhile is not looked for behind the back.
        last_seen_time_ = -100.0;
        swept_ = 0.0f;
        nothing_since_ = m.now;
        return false;
    }
    engine::Input& input = engine.input();
    controls_.hold(input, MouseButton::Right, false);
    if (mode_ == Mode::Walk)
        controls_.hold(input, Key::W, false);
    mode_ = Mode::Look;
    if (m.now - hurt_at_ >= profile_->reaction)
        turn_toward(engine, m.eye.forward, *threat_, m.dt, m.degrees_per_unit, profile_->hip_turn);
    return true;
}

void PlayerBot::turn_toward(engine::Engine& engine, glm::vec3 forward, Angles wanted, float dt,
                            float degrees_per_unit, float max_speed, Angles drift) {
    const glm::vec2 motion = hand_.move(turn_between(angles_of(forward), wanted), drift, dt,
                                        degrees_per_unit, max_speed, random_);
    engine.input().add_mouse_motion(motion.x, motion.y);
}

}  // namespace kw::autopilot
