#pragma once

#include <SDL2/SDL_gamecontroller.h>
#include <glm/glm.hpp>
#include <map>
#include <optional>

#include "platform/engine/core/controls.hpp"

union SDL_Event;

namespace kw::engine {
class Input;
}

namespace kw::window {

// A menu move that a pad's d-pad or A/B (or the keyboard's arrows, Enter, Escape) asks for.
enum class MenuMove { Up, Down, Left, Right, Activate, Back };

// The game controllers plugged in, through SDL's game-controller API: each is opened when SDL
// reports it added (also those present at start) and closed when it is removed. Buttons go into
// the engine's input as pad buttons (the triggers once pulled past half way), the left stick as
// the move stick and the right stick as a look rate; several pads add up as one.
class Pads {
public:
    // Starts SDL's game-controller subsystem; without it (no joystick support) there are no
    // pads and the game plays on.
    Pads();
    ~Pads();
    Pads(const Pads&) = delete;
    Pads& operator=(const Pads&) = delete;

    // Stick dead zone (0 .. 0.5 of the reach, scaled so that motion starts from 0 beyond it),
    // look speed at full deflection in axis units per second, and whether up looks down.
    void set_look(float dead_zone, float units_per_second, bool invert_y);

    struct Result {
        bool handled = false;  // a pad event
        bool used = false;     // a button pressed or a stick moved past the dead zone
        std::optional<engine::Control> pressed;
        std::optional<MenuMove> move;
    };
    // Takes one SDL event. With `input` null (nothing reaches the game) the sticks and buttons
    // are still followed, so nothing reads stale when input comes back.
    Result handle(const SDL_Event& event, engine::Input* input);
    // A short rumble on the pad last used, where it has one.
    void rumble();
    int count() const { return static_cast<int>(pads_.size()); }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        glm::vec2 left{0.0f};
        glm::vec2 right{0.0f};
        float left_trigger = 0.0f;
        float right_trigger = 0.0f;
    };
    void update_sticks(engine::Input* input);
    bool started_ = false;
    std::map<int, Pad> pads_;  // by joystick instance id
    int last_used_ = -1;
    float dead_zone_ = 0.15f;
    float look_speed_ = 60.0f;
    bool invert_y_ = false;
};

}  // namespace kw::window
