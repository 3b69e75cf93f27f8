// Writes the twenty missions as the prefab "Missions" that the mission scene places, planned
// on the shipped cities so that every start sees its soldiers, and the wave arena "WaveArena":
//   kestrel_mission_tool PREFAB_FOLDER
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "level_tool/city_plan.hpp"
#include "mission_tool/arena_writer.hpp"
#include "mission_tool/mission_plan.hpp"
#include "mission_tool/missions_writer.hpp"

namespace {

void write_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
    std::cout << "mission tool: wrote " << path.string() << " (" << text.size() << " bytes)\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kestrel_mission_tool PREFAB_FOLDER\n";
        return 2;
    }
    try {
        const auto cities = kw::level_tool::shipped_cities();
        const kw::mission_tool::WorldBoxes first(kw::level_tool::plan_city(cities.at(0)));
        const kw::mission_tool::WorldBoxes second(kw::level_tool::plan_city(cities.at(1)));
        const std::filesystem::path folder(argv[1]);
        write_file(folder / "Missions.json", kw::mission_tool::write_missions(
                                                 kw::mission_tool::plan_missions(first, second)));
        write_file(folder / "WaveArena.json", kw::mission_tool::write_arena());
    } catch (const std::exception& error) {
        std::cerr << "kestrel_mission_tool: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
