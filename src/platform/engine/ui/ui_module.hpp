#pragma once

#include "platform/engine/core/module_entry.hpp"

namespace kw::engine {

// The UI library: the scene types Canvas, Text, Image, RectTransform, Button, OptionsButton and
// Slider, and the UiSystem that takes clicks from the input snapshot.
Module ui_module();

}  // namespace kw::engine
