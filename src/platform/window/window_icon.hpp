#pragma once

#include <filesystem>
#include <string>

struct SDL_Window;

namespace kw::window {

// Sets the PNG at `file` as the window's own icon (task bars, window switchers). Returns why it
// could not, or empty: a window without its icon still plays.
std::string set_window_icon(SDL_Window* window, const std::filesystem::path& file);

}  // namespace kw::window
