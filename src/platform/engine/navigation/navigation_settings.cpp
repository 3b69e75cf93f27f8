/*
 * Turns a JSON object into NavSettings by starting from the defaults and overwriting one member
 * per key. Float keys are matched against a table of names and member pointers, and the one
 * integer key is handled apart. Types are checked key by key, values once at the end, and each
 * failure leaves by an exception, so no partly read settings get out.
 */
#include "platform/engine/navigation/navigation_settings.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/navigation/nav_mesh.hpp"

namespace kw::engine {
namespace {

struct FloatKey {
    std::string_view name;
    float NavSettings::*member;
};

// A new float setting needs only a row here, because both the parser and the list of known keys
// walk this table.
constexpr std::array kFloatKeys = {
    FloatKey{"agent_radius", &NavSettings::agent_radius},
    FloatKey{"agent_height", &NavSettings::agent_height},
    FloatKey{"max_climb", &NavSettings::max_climb},
    FloatKey{"max_slope", &NavSettings::max_slope},
    FloatKey{"cell_size", &NavSettings::cell_size},
    FloatKey{"cell_height", &NavSettings::cell_height},
    FloatKey{"min_region_area", &NavSettings::min_region_area},
};
constexpr std::string_view kTileSize = "tile_size";

[[noreturn]] void bad(const std::string& message) {
    throw std::invalid_argument(message);
}

std::string known_keys() {
    std::string out;
    for (const FloatKey& k : kFloatKeys)
        out += std::string(k.name) + ", ";
    return out + std::string(kTileSize);
}

}  // namespace

NavSettings read_navigation_settings(const nlohmann::json& block) {
    if (!block.is_object())
        bad(std::string("expected an object, got ") + block.type_name());
    NavSettings settings;
    for (auto it = block.begin(); it != block.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& value = it.value();
        if (key == kTileSize) {
            // A value written as 128.0 is a floating-point number to the parser and is refused.
            if (!value.is_number_integer())
                bad("tile_size: expected an integer, got " + value.dump());
            settings.tile_size = value.get<int>();
            continue;
        }
        bool found = false;
        for (const FloatKey& k : kFloatKeys) {
            if (key != k.name)
                continue;
            if (!value.is_number())
                bad(key + ": expected a number, got " + value.dump());
            settings.*k.member = value.get<float>();
            found = true;
        }
        if (!found)
            bad("unknown key '" + key + "' (known: " + known_keys() + ")");
    }
    // Checked after the loop so that the test sees the final combination, defaults included,
    // whatever order the keys came in.
    if (std::string why = nav_settings_error(settings); !why.empty())
        bad(why);
    return settings;
}

}  // namespace kw::engine
