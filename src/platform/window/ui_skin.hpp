#pragma once

#include <glm/glm.hpp>

// The one look of the interface, shared by the UI drawer (the scenes' panels and buttons) and
// the options window: deep slate panels and plates with pale rounded edges over the backdrop,
// a blue hover, the amber of the game's icon for what matters most, white text with a shadow.
// Sizes are reference pixels (of 1280 x 720), scaled with the canvas.
namespace kw::window::skin {

inline constexpr glm::vec4 kPanel{0.065f, 0.08f, 0.11f, 0.84f};
inline constexpr glm::vec4 kPanelEdge{0.62f, 0.7f, 0.8f, 0.4f};
// The opaque panel of the options window.
inline constexpr glm::vec4 kWindow{0.07f, 0.086f, 0.118f, 0.97f};
inline constexpr glm::vec4 kPlate{0.12f, 0.145f, 0.185f, 0.92f};
inline constexpr glm::vec4 kPlateEdge{0.85f, 0.88f, 0.92f, 0.5f};
inline constexpr glm::vec4 kHover{0.2f, 0.34f, 0.48f, 0.96f};
inline constexpr glm::vec4 kPressed{0.08f, 0.2f, 0.32f, 1.0f};
inline constexpr glm::vec4 kLitEdge{1.0f, 1.0f, 1.0f, 0.9f};
// The chosen tab of the options and the tint of every other row and the rules of its tables.
inline constexpr glm::vec4 kSelected{0.16f, 0.28f, 0.4f, 1.0f};
inline constexpr glm::vec4 kRowTint{1.0f, 1.0f, 1.0f, 0.04f};
inline constexpr glm::vec4 kRule{0.85f, 0.88f, 0.92f, 0.15f};
inline constexpr glm::vec4 kDisabled{0.12f, 0.12f, 0.13f, 0.6f};
inline constexpr glm::vec4 kDisabledEdge{0.5f, 0.5f, 0.52f, 0.4f};
// The main action of a panel (Play, Start, Claim): amber plates.
inline constexpr glm::vec4 kPrimary{0.86f, 0.55f, 0.14f, 0.96f};
inline constexpr glm::vec4 kPrimaryHover{0.96f, 0.66f, 0.22f, 1.0f};
inline constexpr glm::vec4 kPrimaryPressed{0.7f, 0.42f, 0.1f, 1.0f};
inline constexpr glm::vec4 kAccent{0.98f, 0.76f, 0.28f, 1.0f};
// The keyboard and pad focus ring.
inline constexpr glm::vec4 kFocus{1.0f, 0.78f, 0.2f, 1.0f};
inline constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kQuiet{0.7f, 0.73f, 0.78f, 1.0f};
inline constexpr glm::vec4 kKnob{0.85f, 0.88f, 0.92f, 1.0f};
inline constexpr glm::vec4 kTextShadow{0.0f, 0.0f, 0.0f, 0.7f};
// A full-screen darkening over the backdrop: lighter at the top, where the sky is.
inline constexpr glm::vec4 kShadeTop{0.02f, 0.03f, 0.05f, 0.28f};
inline constexpr glm::vec4 kShadeBottom{0.02f, 0.03f, 0.05f, 0.62f};

inline constexpr float kPanelRounding = 14.0f;
inline constexpr float kPlateRounding = 8.0f;
inline constexpr float kEdgeWidth = 1.5f;
// The gap between an icon and its text, in line heights.
inline constexpr float kIconGap = 0.3f;

}  // namespace kw::window::skin
