#pragma once

namespace kw::menu {

// Registers the menu's component types for scene files. Safe to call again.
void register_menu_types();

}  // namespace kw::menu
