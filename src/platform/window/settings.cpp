/*
 * Reads and writes the player's settings as JSON and supplies the window sizes and frame caps the
 * options offer. load_settings parses the file and hands it to from_json, which starts from a
 * default Settings and overwrites what the file names. A value of the wrong type throws and costs
 * the whole file, while a number out of range is pulled in or replaced. save_settings writes the
 * same keys back, so the two functions must change together.
 */
#include "platform/window/settings.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/store/set_aside.hpp"
#include "platform/window/bindings_json.hpp"

namespace kw::window {
namespace {

// 0 is no cap; any other number is held to the nearest cap offered.
int nearest_frame_cap(double wanted) {
    if (wanted == 0.0)
        return 0;
    // Far from every cap the differences would round alike.
    wanted = std::clamp(wanted, -1e6, 1e6);
    // The search needs a real cap to start from, so the list must not begin with 0. A wish of 100
    // is 70 away from 30, 40 from 60 and 20 from 120, so it becomes 120. The comparison is strict,
    // so a tie such as 90 goes to the lower cap, 60. Without the clamp 9e18 would seem equally far
    // from all caps and come out as 30 instead of 144.
    int best = frame_caps().front();
    for (const int cap : frame_caps()) {
        if (cap != 0 && std::abs(cap - wanted) < std::abs(best - wanted))
            best = cap;
    }
    return best;
}

std::string size_text(glm::ivec2 size) {
    return std::to_string(size.x) + " x " + std::to_string(size.y);
}

// Throws nlohmann::json::exception for a value of the wrong type.
Settings from_json(const nlohmann::json& j, std::vector<std::string>& notes) {
    // The checks here throw std::invalid_argument, which is no JSON exception; load_settings
    // catches both kinds as std::exception.
    if (!j.is_object())
        throw std::invalid_argument("not a JSON object");
    // A key the file lacks leaves its default in place, so a file written before a setting existed
    // still loads. A throw further down discards what was already read.
    Settings s;
    auto number = [&](const char* key, float& out, float lo, float hi) {
        if (!j.contains(key))
            return;
        if (!j.at(key).is_number())
            throw std::invalid_argument(std::string(key) + " is not a number");
        // A field_of_view of 120 becomes 100 without a note.
        out = std::clamp(j.at(key).get<float>(), lo, hi);
    };
    auto flag = [&](const char* key, bool& out) {
        if (!j.contains(key))
            return;
        // The numbers 0 and 1 are refused too, not read as false and true.
        if (!j.at(key).is_boolean())
            throw std::invalid_argument(std::string(key) + " is not true or false");
        out = j.at(key).get<bool>();
    };
    number("mouse_sensitivity", s.mouse_sensitivity, 0.1f, 5.0f);
    number("zoomed_sensitivity", s.zoomed_sensitivity, 0.1f, 5.0f);
    flag("invert_y", s.invert_y);
    number("field_of_view", s.field_of_view, 50.0f, 100.0f);
    number("master_volume", s.master_volume, 0.0f, 1.0f);
    number("effects_volume", s.effects_volume, 0.0f, 1.0f);
    number("interface_volume", s.interface_volume, 0.0f, 1.0f);
    flag("fullscreen", s.fullscreen);
    if (j.contains("quality")) {
        const auto& q = j.at("quality");
        if (!q.is_string())
            throw std::invalid_argument("quality is not \"low\", \"medium\" or \"high\"");
        // An unknown word keeps the default, like a resolution the options do not offer.
        for (std::size_t i = 0; i < std::size(kQualityNames); ++i) {
            // The index becomes the enum value, so the names must keep the enum's order: "high" is
            // found at 2, which is High.
            if (q == kQualityNames[i])
                s.quality = static_cast<GraphicsQuality>(i);
        }
    }
    number("pad_look_sensitivity", s.pad_look_sensitivity, 0.1f, 5.0f);
    number("pad_dead_zone", s.pad_dead_zone, 0.0f, 0.5f);
    if (j.contains("bindings"))
        s.bindings = bindings_from_json(j.at("bindings"), notes);
    if (j.contains("resolution")) {
        const auto& r = j.at("resolution");
        // Whole numbers are demanded, so [1280.0, 720.0] counts as damage to the file.
        if (!r.is_array() || r.size() != 2 || !r[0].is_number_integer() ||
            !r[1].is_number_integer()) {
            throw std::invalid_argument("resolution is not [width, height]");
        }
        const glm::ivec2 wanted{r[0].get<int>(), r[1].get<int>()};
        // Both sides must fit: 1920 x 300 fails on its height alone. A size within the limits is
        // taken even if the options do not offer it.
        if (glm::all(glm::greaterThanEqual(wanted, kMinWindowSize)) &&
            glm::all(glm::lessThanEqual(wanted, kMaxWindowSize))) {
            s.resolution = wanted;
        } else {
            // The size is not clamped as the plain numbers are; s.resolution still holds its
            // default here, which is what the note reports.
            notes.push_back("Settings: resolution " + size_text(wanted) + " is outside " +
                            size_text(kMinWindowSize) + " .. " + size_text(kMaxWindowSize) +
                            "; using " + size_text(s.resolution));
        }
    }
    flag("vsync", s.vsync);
    if (j.contains("frame_cap")) {
        if (!j.at("frame_cap").is_number_integer())
            throw std::invalid_argument("frame_cap is not a whole number");
        // As a double: the biggest whole numbers JSON holds compare right only so.
        s.frame_cap = nearest_frame_cap(j.at("frame_cap").get<double>());
    }
    if (j.contains("learned_controls")) {
        const auto& names = j.at("learned_controls");
        if (!names.is_array())
            throw std::invalid_argument("learned_controls is not a list");
        for (const auto& name : names) {
            if (!name.is_string())
                throw std::invalid_argument("learned_controls holds something not a name");
            s.learned_controls.push_back(name.get<std::string>());
        }
        // std::unique drops equal neighbours only, so the sort has to come first: b, a, b becomes
        // a, b. Sorted lists also let two Settings with the same controls compare equal.
        std::sort(s.learned_controls.begin(), s.learned_controls.end());
        s.learned_controls.erase(std::unique(s.learned_controls.begin(), s.learned_controls.end()),
                                 s.learned_controls.end());
    }
    return s;
}

}  // namespace

const std::vector<glm::ivec2>& window_resolutions() {
    // Kept in ascending order of area, which window_size_choices relies on to find its place for
    // an extra size.
    static const std::vector<glm::ivec2> sizes = {
        {1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}};
    return sizes;
}

std::vector<glm::ivec2> window_size_choices(glm::ivec2 current) {
    // A copy, since the shared list must not gain the window's own size.
    std::vector<glm::ivec2> sizes = window_resolutions();
    if (std::find(sizes.begin(), sizes.end(), current) != sizes.end())
        return sizes;
    // Widened before multiplying, so the product is computed as a long.
    const auto area = [](glm::ivec2 s) { return static_cast<long>(s.x) * s.y; };
    const auto larger = std::find_if(sizes.begin(), sizes.end(),
                                     [&](glm::ivec2 s) { return area(s) > area(current); });
    // Inserts before the first size of greater area, or at the end if there is none. A window of
    // 1500 x 800 has 1,200,000 pixels and lands between 1366 x 768 and 1600 x 900.
    sizes.insert(larger, current);
    return sizes;
}

const std::vector<int>& frame_caps() {
    // nearest_frame_cap starts from the first entry and skips the 0, so 30 must not trade places
    // with it.
    static const std::vector<int> caps = {30, 60, 120, 144, 0};
    return caps;
}

std::filesystem::path default_settings_path() {
    // A variable that is set but empty counts as unset.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != 0)
        return std::filesystem::path(config) / "kestrelwatch" / "settings.json";
    const char* home = std::getenv("HOME");
    // Without HOME the path is relative to the working directory.
    return std::filesystem::path(home != nullptr ? home : ".") / ".config" / "kestrelwatch" /
           "settings.json";
}

Settings load_settings(const std::filesystem::path& file, std::vector<std::string>& notes) {
    notes.clear();
    std::ifstream in(file);
    // A file that exists but cannot be opened also ends here, with the defaults and no note.
    if (!in)
        return {};
    // Holds a copy of the message, because the exception is gone once its handler ends.
    std::string why;
    try {
        return from_json(nlohmann::json::parse(in), notes);
    } catch (const std::exception& e) {
        why = e.what();
    }
    // Closed before it is moved, since some systems refuse to rename an open file.
    in.close();
    // Notes from_json made before it threw speak of values that are now discarded.
    notes.clear();
    // Moving the file can fail as well; that becomes a note, so the caller gets the defaults
    // either way.
    try {
        const auto moved = engine::set_aside(file, std::chrono::system_clock::now());
        notes.push_back("Settings: " + file.string() + " is damaged (" + why + "); kept as " +
                        moved.filename().string() + ", using the defaults");
    } catch (const std::exception& e) {
        notes.push_back("Settings: " + file.string() + " is damaged (" + why +
                        ") and could not be set aside (" + e.what() + "); using the defaults");
    }
    return {};
}

std::string save_settings(const std::filesystem::path& file, const Settings& s) {
    // A key misspelt here would be ignored on loading and its setting would fall back to the
    // default. The resolution's inner braces hold two numbers and so become an array, as from_json
    // expects.
    const nlohmann::json j = {{"mouse_sensitivity", s.mouse_sensitivity},
                              {"zoomed_sensitivity", s.zoomed_sensitivity},
                              {"invert_y", s.invert_y},
                              {"field_of_view", s.field_of_view},
                              {"master_volume", s.master_volume},
                              {"effects_volume", s.effects_volume},
                              {"interface_volume", s.interface_volume},
                              {"fullscreen", s.fullscreen},
                              {"resolution", {s.resolution.x, s.resolution.y}},
                              {"vsync", s.vsync},
                              {"frame_cap", s.frame_cap},
                              {"quality", kQualityNames[static_cast<std::size_t>(s.quality)]},
                              {"learned_controls", s.learned_controls},
                              {"pad_look_sensitivity", s.pad_look_sensitivity},
                              {"pad_dead_zone", s.pad_dead_zone},
                              {"bindings", bindings_to_json(s.bindings)}};
    // With an error code the filesystem calls report failure through the returned message instead
    // of throwing. A folder that already exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec)
        return "cannot create " + file.parent_path().string() + ": " + ec.message();
    // Placed beside the target, because a rename cannot be relied on to cross file systems.
    const auto temporary = std::filesystem::path(file.string() + ".tmp");
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << j.dump(2) << '\n';
        // Flushing brings out write errors, such as a full disk, before the old file is replaced.
        // A failed open leaves the stream in a failed state, so this one check covers it too.
        if (!out.flush())
            return "cannot write " + temporary.string();
    }
    // The stream has been closed by the end of its block. Until this step succeeds the previous
    // settings stay untouched.
    std::filesystem::rename(temporary, file, ec);
    if (ec)
        return "cannot replace " + file.string() + ": " + ec.message();
    return {};
}

}  // namespace kw::window
