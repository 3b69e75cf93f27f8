#pragma once

#include <SDL2/SDL.h>

namespace kw::app::testing {

// An Xbox-style game controller made with SDL's virtual joystick (no hardware): plugged in
// when made, pulled out when destroyed. Its buttons and axes are SDL's game-controller ones;
// the window sees them at its next poll. Counts the rumbles asked of it.
class VirtualPad {
public:
    VirtualPad() {
        // SDL drops pad events while the window lacks the keyboard focus, and tests running
        // side by side on one virtual display take the focus from each other.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.button_mask = (1u << (SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1)) - 1;
        desc.name = "Virtual test pad";
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16, Uint16) {
            ++static_cast<VirtualPad*>(self)->rumbles;
            return 0;
        };
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index >= 0)
            joystick_ = SDL_JoystickOpen(index);
        if (joystick_ != nullptr) {
            trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f);
            trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
        }
    }
    ~VirtualPad() {
        if (joystick_ == nullptr)
            return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id)
                SDL_JoystickDetachVirtual(i);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool attached() const { return joystick_ != nullptr; }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    }
    // -1 .. 1, +y down as SDL reads the sticks.
    void axis(SDL_GameControllerAxis a, float value) {
        SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(value * 32767.0f));
    }
    // 0 (at rest) .. 1 (pulled all the way): SDL reads a trigger over the joystick's whole range.
    void trigger(SDL_GameControllerAxis a, float pulled) {
        SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(pulled * 65535.0f - 32768.0f));
    }

    int rumbles = 0;

private:
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace kw::app::testing
