#include "platform/window/graphics_preset.hpp"

namespace kw::window {

GraphicsPreset graphics_preset(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::Low:
            // A quarter of the shadow map's texels over a shorter reach keeps its sharpness.
            return {.textured = false,
                    .shadow_size = 1024,
                    .shadow_reach = 150.0f,
                    .render_scale = 0.75f,
                    .samples = 1};
        case GraphicsQuality::Medium:
            break;
        case GraphicsQuality::High:
            return {.samples = 4};
    }
    return {};
}

}  // namespace kw::window
