#pragma once

#include <cstdint>
#include <string_view>

#include "platform/engine/store/progress_store.hpp"

namespace kw::state {

// Changes an integer balance or counter the one way the game does: one transaction that adds
// `delta` to the file's current value (default 0), saturating at the int64 limits, so a change
// made meanwhile by another process is added to, never overwritten, even when the file refuses
// the write for a while and it is saved later. Returns the new value.
std::int64_t add_int(engine::ProgressStore& store, std::string_view key, std::int64_t delta);

}  // namespace kw::state
