#pragma once

#include <filesystem>
#include <string>

#include "app/options.hpp"

namespace kw::app {

// The progress store file of a run: --save, else the default location.
std::filesystem::path save_file(const Options& options);

// Sets the game flags of the chosen level as the menu would before it loads a mission, and
// returns the scene to start on: --scene, else Mission1 with --level, else `fallback`.
std::string prepare_start(const Options& options, const std::string& fallback);

}  // namespace kw::app
