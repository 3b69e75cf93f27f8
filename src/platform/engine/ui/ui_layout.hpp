#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace kw::engine {

class Button;
class Canvas;
class Engine;
class GameObject;
class Image;
class Slider;
class Text;

// A rectangle in window pixels, origin top left.
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    // Edges inclusive at the top left, exclusive at the bottom right.
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y;
    }
};

// Reference pixels to window pixels: the reference canvas is scaled evenly until it meets the
// window's width or height, and the canvas then spans the whole window (anchors follow the
// window's own aspect). Window sizes of 0 give scale 0.
float canvas_scale(glm::vec2 window_size);

// The rectangle of a child laid out by its RectTransform fields inside `parent` (window
// pixels) at `scale`.
ScreenRect layout_rect(const ScreenRect& parent, glm::vec2 anchor_min, glm::vec2 anchor_max,
                       glm::vec2 pivot, glm::vec2 position, glm::vec2 size, float scale);

// One UI object to draw, in drawing order, with the parts it has.
struct UiElement {
    GameObject* object = nullptr;
    ScreenRect rect;
    float scale = 1.0f;  // window pixels per reference pixel
    Image* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
};

// The active UI objects under every enabled canvas on an active object, lower sort_order first
// (scene order within one), each tree parents before children. Later elements draw on top.
std::vector<UiElement> ui_elements(const Engine& engine, glm::vec2 window_size);

// The scene path of the button that a click at `pointer` (window pixels) presses: the topmost
// button plate or visible picture under it decides; a picture inside a button presses that
// button; a locked button, or a picture outside any button, takes the click and presses
// nothing. Empty when nothing is pressed.
std::string button_at(const Engine& engine, glm::vec2 window_size, glm::vec2 pointer);

}  // namespace kw::engine
