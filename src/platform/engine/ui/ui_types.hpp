#pragma once

namespace kw::engine {

// Registers Canvas, RectTransform, Text, Image, Button, OptionsButton and Slider with the scene
// files' type table; calling it again changes nothing. Clicks from the input snapshot need a
// UiSystem on the engine.
void register_ui_types();

}  // namespace kw::engine
