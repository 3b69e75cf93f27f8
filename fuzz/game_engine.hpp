#pragma once

#include "platform/engine/core/engine.hpp"

namespace kw::fuzz {

// The game's engine over the shipped assets, with every type and system the scenes rely on, its
// save in the scratch folder and its log silenced: made once per process, as building it costs
// far more than one input.
engine::Engine& game_engine();

}  // namespace kw::fuzz
