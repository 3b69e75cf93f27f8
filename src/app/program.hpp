#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kw::app {

// The whole program behind main(): parses `args` (without the program name) and runs the
// command. Returns the exit code.
int run_program(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kw::app
