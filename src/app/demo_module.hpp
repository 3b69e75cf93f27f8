#pragma once

#include "platform/engine/core/module_entry.hpp"

namespace kw::app {

// The demo scene's components: the scene types Spinner and Beacon.
engine::Module demo_module();

}  // namespace kw::app
