/*
 * Parses the arguments and hands the result to the code for the chosen command, whose exit code it
 * returns. A malformed command line prints its message and the usage text to err and returns 2
 * before a command starts.
 */
#include "app/program.hpp"

#include "app/headless.hpp"
#include "app/options.hpp"
#include "app/store_command.hpp"
#include "app/window_mode.hpp"

namespace kw::app {

int run_program(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto parsed = parse_options(args);
    if (auto* bad = std::get_if<OptionError>(&parsed)) {
        err << "kestrelwatch: " << bad->message << "\n\n" << usage();
        return 2;
    }
    const Options& options = std::get<Options>(parsed);
    switch (options.command) {
        case Command::Help:
            out << usage();
            return 0;
        case Command::Version:
            out << version_line() << '\n';
            return 0;
        case Command::StoreDump:
        case Command::StoreSet:
            return run_store_command(options, out, err);
        // Leaves the switch for the choice between headless and window below.
        case Command::Play:
            break;
    }
    return options.headless ? run_headless(options, out, err) : run_window(options, out, err);
}

}  // namespace kw::app
