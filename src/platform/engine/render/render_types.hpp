#pragma once

namespace kw::engine {

// Registers MeshRenderer, Camera and Light with the scene files' type table; calling it again
// changes nothing. Materials and the scene's "render" settings need a RenderSystem on the
// engine.
void register_render_types();

}  // namespace kw::engine
