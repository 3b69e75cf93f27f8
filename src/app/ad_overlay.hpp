#pragma once

#include "platform/window/ui_drawer.hpp"

namespace kw::engine {
class Engine;
}

namespace kw::app {

// What the ad networks put on screen, drawn above the game's UI: banner strips at their places
// and a full-screen ad with its countdown, its close control once it has played and "skip" on
// rewarded videos. Clicks on those controls go to the network that shows the ad. The panel keeps
// a reference to `engine`.
window::OverlayPanel ad_overlay(engine::Engine& engine);

// Leaves the closing of a played ad to the viewer's close control, as on a phone.
void let_the_viewer_close_ads(engine::Engine& engine);

}  // namespace kw::app
