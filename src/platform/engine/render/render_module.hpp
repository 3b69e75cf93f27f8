#pragma once

#include "platform/engine/core/module_entry.hpp"

namespace kw::engine {

// The render-data library: the scene types MeshRenderer, Camera and Light, and the RenderSystem
// that holds the materials and the scene's "render" settings.
Module render_module();

}  // namespace kw::engine
