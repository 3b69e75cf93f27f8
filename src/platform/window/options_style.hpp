#pragma once

namespace kw::window {

// The interface's skin (ui_skin.hpp: slate plates, pale rounded edges, a blue hover, amber
// marks) put on Dear ImGui's widgets while alive, so that the options read as part of the game
// rather than a debug tool.
class OptionsStyle {
public:
    explicit OptionsStyle(float ui_scale);
    ~OptionsStyle();
    OptionsStyle(const OptionsStyle&) = delete;
    OptionsStyle& operator=(const OptionsStyle&) = delete;

private:
    int colours_ = 0;
    int vars_ = 0;
};

}  // namespace kw::window
