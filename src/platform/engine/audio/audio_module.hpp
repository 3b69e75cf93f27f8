#pragma once

#include "platform/engine/core/module_entry.hpp"

namespace kw::engine {

// The audio library: the scene type AudioSource, and the AudioSystem through which sources are
// heard and move on.
Module audio_module();

}  // namespace kw::engine
