#pragma once

#include "platform/engine/core/module_entry.hpp"

namespace kw::services {

// The game's services: the scene types playServicesScript, AdsManager and adInitialize.
engine::Module services_module();

}  // namespace kw::services
