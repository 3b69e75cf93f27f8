#pragma once

#include <ostream>

#include "app/options.hpp"

namespace kw::app {

// `store dump` and `store set`. Returns the exit code.
int run_store_command(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace kw::app
