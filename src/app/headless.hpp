#pragma once

#include <ostream>

#include "app/options.hpp"

namespace kw::app {

// Runs a scene with no window at 1/60 s per frame, the log going to `out`, and ends with a
// summary line. Returns the exit code: 2 for a scene that cannot be loaded, 1 when progress
// could not be saved.
int run_headless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace kw::app
