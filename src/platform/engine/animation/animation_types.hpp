#pragma once

namespace kw::engine {

// Registers Animation and Animator with the scene files' type table; calling it again changes
// nothing. The engine also needs an AnimationSystem to advance them.
void register_animation_types();

}  // namespace kw::engine
