#pragma once

#include <ostream>

#include "app/options.hpp"
#include "platform/engine/store/progress_store.hpp"

namespace kw::app {

// Tries a last time to save what the store holds unsaved; if that fails, writes one warning line
// naming every unsaved key to `err` and returns false. Every way out of the game ends with it.
bool save_before_exit(engine::ProgressStore& store, std::ostream& err);

// Runs a scene with no window at 1/60 s per frame, the log going to `out`, and ends with a
// summary line. Returns the exit code: 2 for a scene that cannot be loaded, 1 when progress
// could not be saved.
int run_headless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace kw::app
