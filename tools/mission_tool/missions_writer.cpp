/*
 * Turns mission plans into the JSON text of one prefab tree. write_missions calls mission() for
 * each plan in the order given and puts the results under a single root. mission() builds the
 * soldiers, routes and medics as separate arrays, then joins them behind the start marker.
 * Soldiers refer to their routes by a path made of node names, so the names and the paths built
 * here have to change together.
 */
#include "mission_tool/missions_writer.hpp"

#include <nlohmann/json.hpp>

#include "mission_tool/medic_box.hpp"

namespace kw::mission_tool {
namespace {

using Json = nlohmann::ordered_json;

// Mission1's kill camera, which every soldier's combat fields name.
constexpr const char* kKillCamera = "KillCamera";

Json vec(const Vec3& v) {
    return Json::array({v.x, v.y, v.z});
}

Json yaw(double degrees) {
    return Json::array({0, degrees, 0});
}

// Positive pitch looks down, as Euler x does.
Json pitch_and_yaw(double pitch, double yaw) {
    return Json::array({pitch, yaw, 0});
}

// Indices count from 0 and names from 1, so index 0 gives "Route1". Both the route nodes and the
// soldiers' waypoint paths use this, which keeps them in step.
std::string route_name(std::size_t index) {
    return "Route" + std::to_string(index + 1);
}

Json mission(const MissionPlan& plan) {
    const std::string path = "Missions/Mission" + std::to_string(plan.level);
    // Made as an array, not left as a default Json, so that a plan without soldiers writes [] and
    // not null.
    Json soldiers = Json::array();
    for (std::size_t i = 0; i < plan.soldiers.size(); ++i) {
        const Soldier& s = plan.soldiers[i];
        Json entry = {{"prefab", s.prefab},
                      {"name", "Soldier" + std::to_string(i + 1)},
                      {"position", vec(s.feet)},
                      {"rotation", yaw(s.yaw)}};
        Json ai = {{"attackRange", plan.spot_range}, {"listenRange", plan.hearing_range}};
        if (s.route >= 0) {
            // Route 1 of level 3 gives "Missions/Mission3/Routes/Route2". The index is not
            // compared with plan.routes here, so the plan has to keep it in range.
            ai["waypointGroup"] = path + "/Routes/" + route_name(static_cast<std::size_t>(s.route));
            ai["walkOnPatrol"] = true;
        }
        entry["set"] = {{"AI", ai}};
        // Json::array keeps this a list holding one object; bare braces around string-led pairs
        // would be read as an object.
        entry["components"] = Json::array(
            {{{"type", "SoldierCombat"}, {"HealthBar", "./HealthBar"}, {"camera", kKillCamera}}});
        soldiers.push_back(entry);
    }
    Json routes = Json::array();
    for (std::size_t r = 0; r < plan.routes.size(); ++r) {
        Json points = Json::array();
        for (std::size_t p = 0; p < plan.routes[r].size(); ++p) {
            points.push_back({{"name", "Waypoint" + std::to_string(p + 1)},
                              {"position", vec(plan.routes[r][p])}});
        }
        routes.push_back({{"name", route_name(r)},
                          {"components", Json::array({{{"type", "WaypointGroup"}}})},
                          {"children", points}});
    }
    Json medics = Json::array();
    for (std::size_t m = 0; m < plan.medics.size(); ++m)
        medics.push_back(medic_box("Medic" + std::to_string(m + 1), plan.medics[m]));
    return {
        {"name", "Mission" + std::to_string(plan.level)},
        {"active", false},
        {"children", Json::array({{{"name", "Start"},
                                   {"position", vec(plan.start)},
                                   {"rotation", pitch_and_yaw(plan.start_pitch, plan.start_yaw)}},
                                  {{"name", "Soldiers"}, {"children", soldiers}},
                                  {{"name", "Routes"}, {"children", routes}},
                                  {{"name", "Medics"}, {"children", medics}}})}};
}

}  // namespace

std::string write_missions(const std::vector<MissionPlan>& plans) {
    Json children = Json::array();
    for (const auto& plan : plans)
        children.push_back(mission(plan));
    const Json root = {{"name", "Missions"}, {"children", children}};
    // An indent of 1 puts each nesting level one space deeper. dump throws if a string, such as a
    // prefab name, is not valid UTF-8.
    return root.dump(1) + "\n";
}

}  // namespace kw::mission_tool
