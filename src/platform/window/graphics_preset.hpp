#pragma once

#include "platform/window/settings.hpp"

namespace kw::window {

// What a graphics quality sets.
struct GraphicsPreset {
    // Surface textures, cloud, glass that reflects the sky and a wider shadow filter; else the
    // patterns flat-shaded with a little noise.
    bool textured = true;
    int shadow_size = 2048;       // texels a side of the sun's shadow map
    float shadow_reach = 260.0f;  // metres from the camera within which shapes cast shadows
    // The share of the window's pixels, across and down, that the scene is drawn at before it
    // is stretched to the window (the interface is drawn at full size).
    float render_scale = 1.0f;
    int samples = 1;  // multisampled anti-aliasing: samples per pixel, 1 for none
};

GraphicsPreset graphics_preset(GraphicsQuality quality);

}  // namespace kw::window
