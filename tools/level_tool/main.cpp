// Writes the game's city environments as prefab files, deterministically from their seeds:
//   kestrel_level_tool PREFAB_FOLDER                  the shipped cities (City1.json, City2.json)
//   kestrel_level_tool PREFAB_FOLDER NAME STYLE SEED  one city: STYLE old-town or towers
#include <charconv>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "level_tool/city_plan.hpp"
#include "level_tool/prefab_writer.hpp"

namespace {

// Returns the exit code for wrong arguments, 2, so that main() can pass it straight on; a failed
// write gives 1.
int usage() {
    std::cerr << "usage: kestrel_level_tool PREFAB_FOLDER [NAME old-town|towers SEED]\n";
    return 2;
}

void write_city(const std::filesystem::path& folder, const kw::level_tool::CityParams& params) {
    const std::filesystem::path path = folder / (params.name + ".json");
    // The whole text is made before the file is opened, because opening truncates it: if planning
    // throws, the old file is still intact.
    const std::string text = kw::level_tool::write_prefab(kw::level_tool::plan_city(params));
    // Binary mode keeps line ends as they are, so the bytes are the same on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing here brings write errors to light while they can still be reported; the destructor
    // would drop them. A file that could not be opened, for instance in a missing folder, also
    // ends up here.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
    std::cout << "level tool: wrote " << path.string() << " (" << text.size() << " bytes)\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 1 && args.size() != 4)
        return usage();
    std::vector<kw::level_tool::CityParams> cities;
    if (args.size() == 1) {
        cities = kw::level_tool::shipped_cities();
    } else {
        // The extent, the open point and the empty keep-clear list keep their defaults.
        kw::level_tool::CityParams params;
        params.name = args[1];
        if (args[2] == "old-town") {
            params.style = kw::level_tool::CityStyle::old_town;
        } else if (args[2] == "towers") {
            params.style = kw::level_tool::CityStyle::towers;
        } else {
            return usage();
        }
        const std::string& seed = args[3];
        // Parsing stops at the first character that is no digit, so "12x" succeeds with `end`
        // short of the text; the check below refuses it.
        const auto [end, error] =
            std::from_chars(seed.data(), seed.data() + seed.size(), params.seed);
        // The name becomes part of a path and goes into the JSON unescaped, so separators, dots,
        // quotes and the empty name are refused.
        const bool plain_name =
            !params.name.empty() && params.name.find_first_of("/\\.\"") == std::string::npos;
        if (error != std::errc() || end != seed.data() + seed.size() || !plain_name)
            return usage();
        cities.push_back(params);
    }
    try {
        // The first failure ends the loop; cities written before it stay on disk.
        for (const auto& params : cities)
            write_city(args[0], params);
    } catch (const std::exception& error) {
        std::cerr << "kestrel_level_tool: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
