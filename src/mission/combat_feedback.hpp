#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"

namespace kw::engine {
class GameObject;
class Image;
class Text;
}  // namespace kw::engine

namespace kw::mission {

// What a shot that struck a soldier was, for the hit marker.
enum class HitKind { Body, Head };

// The heads-up combat feedback of a mission (scene type "CombatFeedback"): the gun's rounds
// ("5 / 25": in the magazine / spare) and a reload bar while it reloads; a hit marker at the
// crosshair for every hit on a soldier (a red one with a ring for a head shot); and, when the
// player is hurt, a red edge around the screen and an arrow around the crosshair that points
// toward the shooter as the player turns. The marker, edge and arrow fade on real time, so a
// kill camera's slow motion does not hold them on screen; the marker and the arrow hide while
// time stands still (pause, the end panels, which the edge lies under) and while another camera
// shows the scene. Every object named is optional.
//
// The combat hooks report each hit through confirm_hit, in the frame of the shot.
class CombatFeedback : public engine::Component {
public:
    engine::Ref<engine::Text> ammo_label;        // the counter's text
    engine::Ref<engine::GameObject> reload_bar;  // shown while the gun reloads
    engine::Ref<engine::Image> reload_fill;      // fill_amount: share of the reload done
    engine::Ref<engine::Image> hit_marker;       // sprite "hitmarker" / "hitmarker_head"
    engine::Ref<engine::Image> hurt_edge;        // sprite "vignette" over the whole screen
    engine::Ref<engine::Image> hurt_arrow;       // sprite "hurt_arrow", turned by its rotation
    float hurt_arrow_radius = 150.0f;            // reference pixels from the crosshair
    float marker_time = 0.25f;                   // seconds the marker shows
    float hurt_time = 1.0f;                      // seconds the edge and the arrow fade over

    // A shot struck a soldier: the marker shows from now; a head hit in the same shot keeps
    // the head marker however the shot's other hits come in.
    void confirm_hit(HitKind kind);
    // The marker on screen now, if any.
    std::optional<HitKind> marker() const;

    // Registers the scene type "CombatFeedback": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void start() override;
    void late_update() override;

private:
    // Time stands still (pause, the end panels) or another camera (the kill camera) shows the
    // scene: what the marker and the arrow say belongs to the player's own view.
    bool out_of_play() const;
    void show_ammo();
    void show_marker(double now);
    void show_hurt(double now);

    std::optional<HitKind> marker_kind_;
    double marker_since_ = 0.0;
    std::uint64_t marker_frame_ = 0;
    int hurt_seen_ = 0;
    double hurt_since_ = 0.0;
    std::optional<glm::vec3> hurt_from_;
    int shown_clip_ = -1;
    int shown_spare_ = -1;
};

}  // namespace kw::mission
