#pragma once

#include <glm/glm.hpp>

struct ImDrawList;

namespace kw::window {

class UiFonts;

// A layer the program puts above the game's UI (banner strips, a full-screen ad). Where it
// covers the window its clicks are its own; while it is modal it takes all input, so no key,
// click, wheel or mouse-look reaches the game. Positions and sizes are window pixels.
class Overlay {
public:
    virtual ~Overlay() = default;

    // Fills `list`; `pointer` is where the mouse is, for the controls' hover look.
    virtual void draw(ImDrawList& list, const UiFonts& fonts, glm::vec2 size,
                      glm::vec2 pointer) = 0;
    virtual bool modal() const = 0;
    // Whether a press at `at` is the overlay's.
    virtual bool covers(glm::vec2 at, glm::vec2 size) const = 0;
    // A left-button press at `pressed` released at `released`: the control under both is used.
    virtual void click(glm::vec2 pressed, glm::vec2 released, glm::vec2 size) = 0;
};

}  // namespace kw::window
