// Writes the twenty missions as the prefab "Missions" that the mission scene places, planned
// on the shipped cities so that every start sees its soldiers:
//   kestrel_mission_tool PREFAB_FOLDER
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "level_tool/city_plan.hpp"
#include "mission_tool/mission_plan.hpp"
#include "mission_tool/missions_writer.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kestrel_mission_tool PREFAB_FOLDER\n";
        return 2;
    }
    try {
        const auto cities = kw::level_tool::shipped_cities();
        const kw::mission_tool::WorldBoxes first(kw::level_tool::plan_city(cities.at(0)));
        const kw::mission_tool::WorldBoxes second(kw::level_tool::plan_city(cities.at(1)));
        const std::string text =
            kw::mission_tool::write_missions(kw::mission_tool::plan_missions(first, second));
        const std::filesystem::path path = std::filesystem::path(argv[1]) / "Missions.json";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            throw std::runtime_error("cannot write " + path.string());
        std::cout << "mission tool: wrote " << path.string() << " (" << text.size() << " bytes)\n";
    } catch (const std::exception& error) {
        std::cerr << "kestrel_mission_tool: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
