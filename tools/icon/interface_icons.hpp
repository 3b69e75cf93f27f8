#pragma once

#include <string>
#include <vector>

namespace kw::icon {

// The interface's icons (cash, gold, medic kit, sound, settings, lock, star, ...) drawn in one
// sheet of square cells, row by row in the order of interface_icon_names(), and the sheet's
// index beside it: {"cell": PIXELS, "columns": N, "icons": ["cash", ...]}.
const std::vector<std::string>& interface_icon_names();

// Writes the sheet to `png` and its index to `index`; the error, or empty.
std::string write_interface_icons(const std::string& png, const std::string& index, int cell);

}  // namespace kw::icon
