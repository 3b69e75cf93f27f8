/*
 * Translates SDL's input numbers into the engine's own keys and mouse buttons. Keys go through a
 * lookup table built once, mouse buttons through a switch; nothing else is remembered, so calls
 * may come in any order. Both functions give std::nullopt for input with no engine counterpart, so
 * a caller has to test the result before using it.
 */
#include "platform/window/key_map.hpp"

#include <SDL2/SDL_mouse.h>
#include <unordered_map>

namespace kw::window {

// Goes by the key's place on the keyboard, not the letter printed there: on a French AZERTY layout
// the key printed A sits at SDL_SCANCODE_Q and so gives Key::Q. Typed text cannot be read this
// way, since neither the layout nor Shift plays a part.
std::optional<engine::Key> key_of(SDL_Scancode scancode) {
    using engine::Key;
    // Filled on the first call and kept for the life of the program, so later calls only search.
    // Keypad keys have entries apart from the main block: SDL_SCANCODE_RETURN gives Key::Enter,
    // SDL_SCANCODE_KP_ENTER gives Key::KeypadEnter. List a scancode just once; a second entry for
    // it would compile, but one of the two would be dropped.
    static const std::unordered_map<int, Key> keys = {
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_B, Key::B},
        {SDL_SCANCODE_C, Key::C},
        {SDL_SCANCODE_D, Key::D},
        {SDL_SCANCODE_E, Key::E},
        {SDL_SCANCODE_F, Key::F},
        {SDL_SCANCODE_G, Key::G},
        {SDL_SCANCODE_H, Key::H},
        {SDL_SCANCODE_I, Key::I},
        {SDL_SCANCODE_J, Key::J},
        {SDL_SCANCODE_K, Key::K},
        {SDL_SCANCODE_L, Key::L},
        {SDL_SCANCODE_M, Key::M},
        {SDL_SCANCODE_N, Key::N},
        {SDL_SCANCODE_O, Key::O},
        {SDL_SCANCODE_P, Key::P},
        {SDL_SCANCODE_Q, Key::Q},
        {SDL_SCANCODE_R, Key::R},
        {SDL_SCANCODE_S, Key::S},
        {SDL_SCANCODE_T, Key::T},
        {SDL_SCANCODE_U, Key::U},
        {SDL_SCANCODE_V, Key::V},
        {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_X, Key::X},
        {SDL_SCANCODE_Y, Key::Y},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_1, Key::Num1},
        {SDL_SCANCODE_2, Key::Num2},
        {SDL_SCANCODE_3, Key::Num3},
        {SDL_SCANCODE_4, Key::Num4},
        {SDL_SCANCODE_5, Key::Num5},
        {SDL_SCANCODE_6, Key::Num6},
        {SDL_SCANCODE_7, Key::Num7},
        {SDL_SCANCODE_8, Key::Num8},
        {SDL_SCANCODE_9, Key::Num9},
        {SDL_SCANCODE_0, Key::Num0},
        {SDL_SCANCODE_F1, Key::F1},
        {SDL_SCANCODE_F2, Key::F2},
        {SDL_SCANCODE_F3, Key::F3},
        {SDL_SCANCODE_F4, Key::F4},
        {SDL_SCANCODE_F5, Key::F5},
        {SDL_SCANCODE_F6, Key::F6},
        {SDL_SCANCODE_F7, Key::F7},
        {SDL_SCANCODE_F8, Key::F8},
        {SDL_SCANCODE_F9, Key::F9},
        {SDL_SCANCODE_F10, Key::F10},
        {SDL_SCANCODE_F11, Key::F11},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_RETURN, Key::Enter},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_TAB, Key::Tab},
        {SDL_SCANCODE_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_DELETE, Key::Delete},
        {SDL_SCANCODE_INSERT, Key::Insert},
        {SDL_SCANCODE_HOME, Key::Home},
        {SDL_SCANCODE_END, Key::End},
        {SDL_SCANCODE_PAGEUP, Key::PageUp},
        {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
        {SDL_SCANCODE_CAPSLOCK, Key::CapsLock},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_RSHIFT, Key::RightShift},
        {SDL_SCANCODE_LCTRL, Key::LeftCtrl},
        {SDL_SCANCODE_RCTRL, Key::RightCtrl},
        {SDL_SCANCODE_LALT, Key::LeftAlt},
        {SDL_SCANCODE_RALT, Key::RightAlt},
        {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_DOWN, Key::Down},
        {SDL_SCANCODE_LEFT, Key::Left},
        {SDL_SCANCODE_RIGHT, Key::Right},
        {SDL_SCANCODE_KP_1, Key::Keypad1},
        {SDL_SCANCODE_KP_2, Key::Keypad2},
        {SDL_SCANCODE_KP_3, Key::Keypad3},
        {SDL_SCANCODE_KP_4, Key::Keypad4},
        {SDL_SCANCODE_KP_5, Key::Keypad5},
        {SDL_SCANCODE_KP_6, Key::Keypad6},
        {SDL_SCANCODE_KP_7, Key::Keypad7},
        {SDL_SCANCODE_KP_8, Key::Keypad8},
        {SDL_SCANCODE_KP_9, Key::Keypad9},
        {SDL_SCANCODE_KP_0, Key::Keypad0},
        {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
        {SDL_SCANCODE_KP_PLUS, Key::KeypadPlus},
        {SDL_SCANCODE_KP_MINUS, Key::KeypadMinus},
        {SDL_SCANCODE_KP_MULTIPLY, Key::KeypadMultiply},
        {SDL_SCANCODE_KP_DIVIDE, Key::KeypadDivide},
        {SDL_SCANCODE_KP_PERIOD, Key::KeypadPeriod},
        {SDL_SCANCODE_MINUS, Key::Minus},
        {SDL_SCANCODE_EQUALS, Key::Equals},
        {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
        {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
        {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
        {SDL_SCANCODE_APOSTROPHE, Key::Quote},
        {SDL_SCANCODE_COMMA, Key::Comma},
        {SDL_SCANCODE_PERIOD, Key::Period},
        {SDL_SCANCODE_SLASH, Key::Slash},
        {SDL_SCANCODE_BACKSLASH, Key::Backslash},
        {SDL_SCANCODE_GRAVE, Key::BackQuote},
    };
    // A scancode outside the table, such as SDL_SCANCODE_PRINTSCREEN, is an ordinary case and ends
    // in none, not in an error.
    const auto it = keys.find(static_cast<int>(scancode));
    if (it == keys.end())
        return std::nullopt;
    return it->second;
}

// Takes the button number of an SDL mouse button event, not a bit of the mask from
// SDL_GetMouseState: the right button is number 3 but mask 4, and 4 read as a number is X1, which
// would give Back.
std::optional<engine::MouseButton> mouse_button_of(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return engine::MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return engine::MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return engine::MouseButton::Middle;
        case SDL_BUTTON_X1:
            return engine::MouseButton::Back;
        case SDL_BUTTON_X2:
            return engine::MouseButton::Forward;
        // Mice with more buttons report numbers from 6 up; those end here, as does 0.
        default:
            return std::nullopt;
    }
}

}  // namespace kw::window
