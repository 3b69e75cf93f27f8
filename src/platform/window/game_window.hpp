#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/core/controls.hpp"
#include "platform/window/pads.hpp"
#include "platform/window/ui_fonts.hpp"

struct SDL_Window;
union SDL_Event;

namespace kw::engine {
class Input;
}

namespace kw::window {

// No window can be opened here: no display, or no OpenGL 3.3 core context. The message says
// which.
class WindowUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowConfig {
    std::string title = "Kestrelwatch";
    glm::ivec2 size{1280, 720};
    bool fullscreen = false;
    bool vsync = true;
    // The PNG the window shows as its icon; none when empty.
    std::filesystem::path icon;
};

// What the window's events asked of the program this frame, beside the input snapshot.
struct WindowEvents {
    bool quit = false;
    bool focus_lost = false;
    bool escape = false;
    bool developer_overlay = false;  // F3
    bool debug_drawing = false;      // F4
    bool toggle_fullscreen = false;  // F11 or Alt+Enter: the owner flips its saved setting
    bool resized = false;            // the window's size changed (the player dragged it)
    // The first key, mouse button or pad button that went down, wherever it went (a binding
    // being chosen in the options takes it).
    std::optional<engine::Control> pressed;
    // Menu moves in the order asked: arrows, Enter, and the pads' d-pad, A and B (Escape is
    // `escape`).
    std::vector<MenuMove> moves;
    // Left-button presses and releases at window pixels while the pointer is free.
    std::vector<glm::vec2> presses;
    std::vector<glm::vec2> releases;
};

// The game's SDL2 window with an OpenGL 3.3 core context and a Dear ImGui context on it (SDL2
// and OpenGL 3 backends, the UI fonts). Resizable; F11 and Alt+Enter ask for fullscreen
// (desktop resolution) to be toggled. One per process.
class GameWindow {
public:
    // Throws WindowUnavailable.
    explicit GameWindow(const WindowConfig& config);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Drawable size in pixels.
    glm::ivec2 size() const;
    bool fullscreen() const;
    void set_fullscreen(bool on);
    // Windowed size in pixels (kept for when fullscreen ends).
    void set_windowed_size(glm::ivec2 size);
    // The window's size in screen coordinates; while fullscreen, the size it returns to.
    glm::ivec2 windowed_size() const;
    // Swaps wait for the display's refresh (adaptive where the driver offers it), or not.
    void set_vsync(bool on);
    // Relative mouse: hidden pointer, motion feeds the look axes.
    void set_mouse_captured(bool captured);
    bool mouse_captured() const { return captured_; }
    // Look axis units per pixel of mouse motion, and whether up moves the view down.
    void set_mouse_look(float units_per_pixel, bool invert_y);

    // Polls every pending event: keys, buttons, motion and wheel into `input` (mouse buttons
    // and motion only while captured, unless Dear ImGui wants the mouse), the rest into the
    // result. The pointer position is always kept. With `to_game` false no key, button, wheel
    // or look motion goes into `input`; the result's flags and free-pointer presses still come.
    WindowEvents poll(engine::Input& input, bool to_game = true);
    // Starts Dear ImGui's frame; draw lists may be filled until present().
    void begin_ui();
    // Renders Dear ImGui's frame into the bound framebuffer at `framebuffer_scale` times the
    // window size, then (for the window's own framebuffer) swaps.
    void render_ui(float framebuffer_scale);
    void swap();
    // Queues a left click (press and release) at window pixels, as the mouse would send it.
    void push_click(glm::vec2 at);

    Pads& pads() { return *pads_; }

    const UiFonts& fonts() const { return *fonts_; }
    SDL_Window* handle() const { return window_; }

private:
    void handle_key(const SDL_Event& event, engine::Input* input, WindowEvents& out);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<UiFonts> fonts_;
    std::unique_ptr<Pads> pads_;
    bool captured_ = false;
    bool vsync_ = false;
    glm::ivec2 windowed_size_{1280, 720};
    float look_units_ = 0.1f;
    bool invert_y_ = false;
};

}  // namespace kw::window
