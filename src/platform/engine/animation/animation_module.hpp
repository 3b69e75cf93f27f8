#pragma once

#include "platform/engine/core/module_entry.hpp"

namespace kw::engine {

// The animation library: the scene types Animation and Animator, and the AnimationSystem that
// advances them.
Module animation_module();

}  // namespace kw::engine
