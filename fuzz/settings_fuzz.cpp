// The desktop settings file: the bytes read as settings.json. A damaged file is set aside and
// the defaults used; whatever is read must lie within each setting's range.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/window/settings.hpp"
#include "scratch.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = kw::fuzz::write_input("settings.json", data, size);
    std::vector<std::string> notes;
    const kw::window::Settings s = kw::window::load_settings(file, notes);
    const auto within = [](float v, float lo, float hi) {
        return std::isfinite(v) && v >= lo && v <= hi;
    };
    if (!within(s.mouse_sensitivity, 0.1f, 5.0f) || !within(s.field_of_view, 50.0f, 100.0f) ||
        !within(s.master_volume, 0.0f, 1.0f) || !within(s.pad_look_sensitivity, 0.1f, 5.0f) ||
        !within(s.pad_dead_zone, 0.0f, 0.5f))
        std::abort();
    kw::fuzz::clear_scratch();
    return 0;
}
