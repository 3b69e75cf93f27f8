#pragma once

#include <filesystem>

#include "platform/engine/core/module_entry.hpp"
#include "platform/engine/store/store_system.hpp"

namespace kw::engine {

// The progress-store library: the StoreSystem on `file`, held as `owner` says (see
// StoreSystem). It has no scene types.
Module store_module(std::filesystem::path file, StoreSystem::Owner owner);

}  // namespace kw::engine
