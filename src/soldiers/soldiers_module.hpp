#pragma once

#include "platform/engine/core/module_entry.hpp"

namespace kw::soldiers {

// The soldiers: the scene types AI (the soldier agent) and SoldierPose.
engine::Module soldiers_module();

}  // namespace kw::soldiers
