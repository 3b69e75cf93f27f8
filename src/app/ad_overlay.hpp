#pragma once

#include <memory>

#include "platform/window/overlay.hpp"

namespace kw::engine {
class Engine;
}

namespace kw::app {

// What the ad networks put on screen, drawn above the game's UI: banner strips at their places
// and a full-screen ad with its countdown, its close control once it has played and "skip" on
// rewarded videos. A banner strip takes the clicks on it; a full-screen ad takes every input
// while it is up, and only its own controls answer, going to the network that shows it. The
// overlay keeps a reference to `engine`.
std::unique_ptr<window::Overlay> ad_overlay(engine::Engine& engine);

// Leaves the closing of a played ad to the viewer's close control, as on a phone.
void let_the_viewer_close_ads(engine::Engine& engine);

}  // namespace kw::app
