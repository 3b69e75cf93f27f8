// The command line: the bytes split at each NUL into the program's arguments and parsed. Every
// command line must give options or one error message, never anything else.
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back().push_back(static_cast<char>(data[i]));
    }
    static_cast<void>(kw::app::parse_options(args));
    return 0;
}
