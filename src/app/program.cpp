#include "app/program.hpp"

#include "app/headless.hpp"
#include "app/options.hpp"
#include "app/store_command.hpp"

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
        case Command::StoreDump:
        case Command::StoreSet:
            return run_store_command(options, out, err);
        case Command::Play:
            break;
    }
    if (!options.headless) {
        err << "kestrelwatch: this build has no window yet; run it with --headless\n";
        return 1;
    }
    return run_headless(options, out, err);
}

}  // namespace kw::app
