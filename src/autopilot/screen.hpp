#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ui/ui_layout.hpp"

namespace kw::engine {
class Engine;
}  // namespace kw::engine

namespace kw::autopilot {

// A picture on screen: how far it is turned (degrees, clockwise) and how opaque it is (0..1).
struct Picture {
    float rotation = 0.0f;
    float alpha = 0.0f;
};

// The reference screen the bot reads the UI on, as the window lays it out at 1280 x 720.
inline constexpr float kScreenWidth = 1280.0f;
inline constexpr float kScreenHeight = 720.0f;

// What the UI shows this frame, read at the first question and kept for the frame. A name matches
// an object whose path ends in it at a part boundary: "Levels2/Level11" and "Level11" match
// "Canvas/Panels/Levels2/Level11", "Level1" does not.
class Screen {
public:
    explicit Screen(const engine::Engine& engine);

    // The path of the topmost button named so that can be pressed now.
    std::optional<std::string> button(std::string_view name) const;
    bool shown(std::string_view name) const;
    // The text of the label named so.
    std::optional<std::string> label(std::string_view name) const;
    // The whole number a label named so shows ("12", "Kits 3"), the first digits in it.
    std::optional<long> number(std::string_view name) const;
    // How full the slider named so is, 0..1.
    std::optional<float> slider(std::string_view name) const;
    // The picture named so, while it shows and can be seen.
    std::optional<Picture> picture(std::string_view name) const;
    // The number after `prefix` in a label that reads "<prefix><number>" ("Wave 3").
    std::optional<int> number_after(std::string_view prefix) const;

private:
    void read() const;

    const engine::Engine& engine_;
    mutable bool read_ = false;
    mutable std::vector<engine::UiElement> elements_;
    mutable std::vector<std::string> paths_;
};

}  // namespace kw::autopilot
