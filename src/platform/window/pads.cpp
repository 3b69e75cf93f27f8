/*
 * Turns SDL's game-controller events into engine input and menu moves. handle() keeps the last
 * stick and trigger values of each open pad, passes button changes straight on, and lets
 * update_sticks() rebuild the combined move and look values from the stored ones. The pads are
 * keyed by joystick instance id, which the later events carry too. With a null input the stored
 * state still advances, but nothing is passed to the game.
 */
#include "platform/window/pads.hpp"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>

#include "platform/engine/core/input.hpp"

namespace kw::window {
namespace {

using engine::PadButton;

// A trigger is down past half way and up again below 40 %, so a trigger held near the middle
// does not chatter.
constexpr float kTriggerDown = 0.5f;
constexpr float kTriggerUp = 0.4f;

// The triggers are missing here because SDL reports them as axes; set_trigger() makes buttons of
// them. A button without a counterpart gives nullopt, and handle() then drops the press.
std::optional<PadButton> button_of(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

std::optional<MenuMove> move_of(PadButton b) {
    switch (b) {
        case PadButton::DpadUp:
            return MenuMove::Up;
        case PadButton::DpadDown:
            return MenuMove::Down;
        case PadButton::DpadLeft:
            return MenuMove::Left;
        case PadButton::DpadRight:
            return MenuMove::Right;
        case PadButton::A:
            return MenuMove::Activate;
        case PadButton::B:
            return MenuMove::Back;
        default:
            return std::nullopt;
    }
}

// The stick with its dead zone taken out: 0 within it, then rising from 0 to 1 at full reach.
glm::vec2 past_dead_zone(glm::vec2 stick, float dead_zone) {
    // With a dead zone of 0.15, a deflection of 0.575 gives (0.575 - 0.15) / 0.85 = 0.5. The early
    // return also keeps a centred stick from being divided by its zero length, and the minimum
    // holds diagonals, which can be longer than 1, at full reach.
    const float length = glm::length(stick);
    if (length <= dead_zone)
        return glm::vec2(0.0f);
    const float scaled = std::min(1.0f, (length - dead_zone) / (1.0f - dead_zone));
    return stick / length * scaled;
}

// SDL's axes run from -32768 to 32767, so the lowest value would come out just under -1 without
// the clamp.
float unit(Sint16 value) {
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

void set_trigger(float& trigger, float value, PadButton button, engine::Input* input,
                 Pads::Result& result) {
    const bool was = trigger >= kTriggerDown;
    trigger = value;
    if (!was && value >= kTriggerDown) {
        if (input != nullptr)
            input->press_pad(button);
        result.used = true;
        result.pressed = engine::Control::of(button);
    } else if (was && value < kTriggerUp) {
        if (input != nullptr)
            input->release_pad(button);
    } else if (was) {
        trigger = std::max(value, kTriggerDown);  // still held within the gap
    }
}

}  // namespace

Pads::Pads() {
    // Remembered so that the destructor quits the subsystem only if this object started it; SDL
    // counts the starts of each subsystem.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Pads::~Pads() {
    // The controllers are closed while the subsystem they belong to is still running.
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad.controller);
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Pads::set_look(float dead_zone, float units_per_second, bool invert_y) {
    // Only stored: a stick already held keeps its old rate until the next axis event or pad
    // removal runs update_sticks().
    dead_zone_ = dead_zone;
    look_speed_ = units_per_second;
    invert_y_ = invert_y;
}

void Pads::update_sticks(engine::Input* input) {
    if (input == nullptr)
        return;
    glm::vec2 move{0.0f};
    glm::vec2 look{0.0f};
    for (const auto& [id, pad] : pads_) {
        move += past_dead_zone(pad.left, dead_zone_);
        look += past_dead_zone(pad.right, dead_zone_);
    }
    // Squared, keeping the direction: small deflections aim finely, full ones turn fast.
    look *= glm::length(look);
    // SDL's sticks read +y downwards.
    input->set_move_stick(glm::clamp(glm::vec2(move.x, -move.y), -1.0f, 1.0f));
    // A stick pushed up reads negative, so the default negates it and inversion leaves it alone.
    // Half deflection beyond the dead zone becomes 0.25 once squared, which is 15 units per second
    // at a look speed of 60.
    input->set_look_rate(glm::vec2(look.x, invert_y_ ? look.y : -look.y) * look_speed_);
}

Pads::Result Pads::handle(const SDL_Event& event, engine::Input* input) {
    Result result;
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            result.handled = true;
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            if (controller == nullptr)
                break;
            // In an added event `which` is a device index, but in the removed, button and axis
            // events it is the instance id, so the id has to be asked for here.
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            // SDL counts the opens of one controller, so the close gives back only the second open
            // and the stored pointer stays valid.
            if (pads_.contains(id)) {
                SDL_GameControllerClose(controller);  // opened twice: once is enough
                break;
            }
            pads_[id].controller = controller;
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            result.handled = true;
            const auto it = pads_.find(event.cdevice.which);
            if (it == pads_.end())
                break;
            SDL_GameControllerClose(it->second.controller);
            pads_.erase(it);
            // What it held is let go, as a player would let go of a pad put down.
            if (input != nullptr) {
                for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
                    input->release_pad(static_cast<PadButton>(b));
            }
            // Summed again without the removed pad, or its last deflection would keep the player
            // moving.
            update_sticks(input);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            result.handled = true;
            const auto button = button_of(event.cbutton.button);
            // The event still counts as handled, but an unmapped button or a pad that is not open
            // changes nothing.
            if (!button || !pads_.contains(event.cbutton.which))
                break;
            // Only a press fills in the result, so a menu moves once per press and not again on
            // release.
            if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                last_used_ = event.cbutton.which;
                result.used = true;
                result.pressed = engine::Control::of(*button);
                result.move = move_of(*button);
                if (input != nullptr)
                    input->press_pad(*button);
            } else if (input != nullptr) {
                input->release_pad(*button);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            result.handled = true;
            const auto it = pads_.find(event.caxis.which);
            if (it == pads_.end())
                break;
            Pad& pad = it->second;
            const float value = unit(event.caxis.value);
            switch (event.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    pad.left.x = value;
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    pad.left.y = value;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    pad.right.x = value;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    pad.right.y = value;
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    set_trigger(pad.left_trigger, value, PadButton::LeftTrigger, input, result);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    set_trigger(pad.right_trigger, value, PadButton::RightTrigger, input, result);
                    break;
                default:
                    break;
            }
            // Both sticks are looked at whichever axis moved, since one event carries a single
            // axis. Drift inside the dead zone does not count as use and so does not take the
            // rumble away from another pad.
            if (glm::length(pad.left) > dead_zone_ || glm::length(pad.right) > dead_zone_)
                result.used = true;
            if (result.used)
                last_used_ = event.caxis.which;
            update_sticks(input);
            break;
        }
        default:
            break;
    }
    return result;
}

void Pads::rumble() {
    // last_used_ may be -1 or the id of a pad since removed; neither is in the map, so nothing
    // rumbles. Otherwise the low-frequency motor runs weaker than the high-frequency one, for 90
    // ms.
    const auto it = pads_.find(last_used_);
    if (it == pads_.end())
        return;
    // A pad without a motor says so through the return value; there is nothing to tell.
    SDL_GameControllerRumble(it->second.controller, 0x5000, 0xB000, 90);
}

}  // namespace kw::window
