/*
 * Builds the JSON node of one pick-up and returns it by value, for the caller to put among a
 * parent's children.
 */
#include "mission_tool/medic_box.hpp"

namespace kw::mission_tool {

nlohmann::ordered_json medic_box(const std::string& name, const Vec3& at) {
    using Json = nlohmann::ordered_json;
    // One edge for both components, so the trigger covers what is drawn: 2 * 0.25 gives 0.5.
    const Json size = Json::array({2 * kMedicHalf, 2 * kMedicHalf, 2 * kMedicHalf});
    return {
        {"name", name},
        {"tag", "MedicBox"},
        {"position", Json::array({at.x, at.y, at.z})},
        {"components", Json::array({{{"type", "BoxCollider"}, {"size", size}, {"is_trigger", true}},
                                    {{"type", "MeshRenderer"},
                                     {"shape", "Box"},
                                     {"size", size},
                                     {"materials", "Medic"}}})}};
}

}  // namespace kw::mission_tool
