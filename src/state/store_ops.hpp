#pragma once

#include <cstdint>
#include <string_view>

#include "platform/engine/store/progress_store.hpp"

namespace kw::state {

// Changes an integer balance or counter the one way the game does: a read (default 0)
// followed by a write of the sum, saturating at the int64 limits. Returns the new value.
// Throws StoreError like the write.
std::int64_t add_int(engine::ProgressStore& store, std::string_view key, std::int64_t delta);

}  // namespace kw::state
