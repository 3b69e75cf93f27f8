#pragma once

#include <ostream>

#include "app/options.hpp"

namespace kw::app {

// Runs the game in its window until the player quits (or for --frames / --seconds frames of
// 1/60 s each), the log going to `err`. Exit code 3 when no window can be opened here (no
// display or no OpenGL 3.3 core context), with one line on `err` saying why; 2 for a scene
// that cannot be loaded.
int run_window(const Options& options, std::ostream& out, std::ostream& err);

// Exit code of run_window when there is no window to open.
inline constexpr int kNoWindow = 3;

}  // namespace kw::app
