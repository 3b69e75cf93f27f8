#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/core/bindings.hpp"

namespace kw::window {

// The "bindings" entry of settings.json: an object from action names to lists of control
// names, holding only the actions the player changed ({"Fire": ["K", "PadRightTrigger"]}; an
// empty list unbinds). An entry that cannot be read (an unknown action, not a list, an unknown
// control) keeps that action's default and adds one line to `notes`; the others still apply.
engine::Bindings bindings_from_json(const nlohmann::json& j, std::vector<std::string>& notes);
nlohmann::json bindings_to_json(const engine::Bindings& bindings);

}  // namespace kw::window
