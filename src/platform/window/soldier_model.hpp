#pragma once

#include <optional>
#include <string_view>

#include "platform/window/model_builder.hpp"
#include "platform/window/shape_meshes.hpp"

namespace kw::window {

// The mesh of a model name that a renderer may give instead of its shape: the parts of a
// soldier, each in the space of the object that carries it in the soldier templates.
//   "soldier_torso_tan", "soldier_torso_black": chest, shoulders, hips and belt under a plate
//       carrier with pouches (coyote tan or black), centred 0.3 m above the hip pivot;
//   "soldier_head": face, nose, ears and neck around the head's centre;
//   "soldier_helmet": helmet with its brim, mount and chin straps, 0.14 m above the head's
//       centre;
//   "soldier_leg": thigh, knee pad, shin and boot, 0.45 m below the hip, toe forward;
//   "soldier_rifle": a wooden-furnished rifle with both arms holding it, the butt 0.35 m behind
//       and the muzzle 0.35 m ahead of the origin; the shoulders lie on the line that the
//       rifle pitches about (0.15 m behind the origin), so the arms raise with it.
// The instance colour paints the cloth (or the skin, the helmet's cover, the sleeves); gear,
// gloves, boots and the gun keep their own colours. None for other names.
std::optional<MeshKind> model_mesh(std::string_view name);

// Builds the model of a model mesh kind; nothing for the unit shapes.
void build_model(MeshKind kind, ModelBuilder& out);

}  // namespace kw::window
