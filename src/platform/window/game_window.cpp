/*
 * Opens the game's SDL window with its OpenGL and Dear ImGui contexts, then turns SDL's event
 * queue into two outputs: the engine's input and a WindowEvents for the owner. Whether the mouse
 * is captured decides where a mouse button goes: to the input while captured, to the press and
 * release lists while the pointer is free. A frame runs poll(), begin_ui(), the caller's drawing,
 * render_ui() and swap(), in that order. Construction builds each layer on the one before it, and
 * the destructor takes them down in reverse.
 */
#include "platform/window/game_window.hpp"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <cstdlib>
#include <string>

#include "platform/engine/core/input.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/window/gl.hpp"
#include "platform/window/key_map.hpp"
#include "platform/window/window_icon.hpp"

namespace kw::window {

namespace {

// A variable set to an empty string counts as not set.
bool set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0;
}

// The video drivers of the displays the session names ("wayland,x11", "x11", ...). Only these
// may open the window: when the named display cannot be reached SDL falls back to its
// off-screen driver, a window nobody sees whose frames nothing paces.
// Wayland finds a display by a bare name in XDG_RUNTIME_DIR only.
bool wayland_reachable() {
    // A bare "wayland-0" needs XDG_RUNTIME_DIR as well, while a path starting with "/" stands by
    // itself. set() has to come first: it rules out the null that the index would otherwise read
    // through.
    return set("WAYLAND_DISPLAY") &&
           (std::getenv("WAYLAND_DISPLAY")[0] == '/' || set("XDG_RUNTIME_DIR"));
}

// SDL tries the drivers in list order, so Wayland goes before X11 when both are named. Empty when
// neither display can be used.
std::string named_drivers() {
    std::string drivers;
    if (wayland_reachable())
        drivers = "wayland";
    if (set("DISPLAY"))
        drivers += drivers.empty() ? "x11" : ",x11";
    return drivers;
}

// For error messages only, such as "WAYLAND_DISPLAY=wayland-0 or DISPLAY=:0". It lists what the
// session names, even a Wayland display that named_drivers() leaves out.
std::string named_displays() {
    std::string names;
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        if (set(name))
            names += (names.empty() ? "" : " or ") + std::string(name) + "=" + std::getenv(name);
    }
    return names;
}

}  // namespace

// A constructor that throws does not get its destructor run, so the failure branches below release
// by hand what already exists, newest first.
GameWindow::GameWindow(const WindowConfig& config) {
    // A driver asked for by name (SDL_VIDEODRIVER) is the user's choice, whatever it is.
    const bool driver_chosen = set("SDL_VIDEODRIVER");
    const std::string drivers = named_drivers();
    // Wayland is named here but unusable, and there is no X11 display to turn to. It gets its own
    // message because the missing variable is XDG_RUNTIME_DIR, not the display.
    if (!driver_chosen && drivers.empty() && set("WAYLAND_DISPLAY")) {
        throw WindowUnavailable("no display (cannot connect to " + named_displays() +
                                ": XDG_RUNTIME_DIR is not set)");
    }
    // With the case above gone, an empty list means that neither display variable is set.
    if (!driver_chosen && drivers.empty())
        throw WindowUnavailable("no display (DISPLAY and WAYLAND_DISPLAY are not set)");
    if (!driver_chosen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (driver_chosen)
            throw WindowUnavailable(std::string("no display: ") + SDL_GetError());
        throw WindowUnavailable("no display (cannot connect to " + named_displays() +
                                "): " + SDL_GetError());
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // Initialisation can succeed on a driver outside the list, so the name of the one in use is
    // looked up in it: "x11" is found in "wayland,x11", "offscreen" is not and is refused.
    if (!driver_chosen && (driver == nullptr || drivers.find(driver) == std::string::npos)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw WindowUnavailable("no display (cannot connect to " + named_displays() + ")");
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (config.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Kept even when starting in fullscreen, so that leaving it later has a size to return to.
    windowed_size_ = config.size;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.size.x, config.size.y, flags);
    if (window_ == nullptr) {
        // Copied before the cleanup, whose own SDL calls could replace the error text.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw WindowUnavailable("no window: " + why);
    }
    // A missing icon is only logged; the window works without one.
    if (!config.icon.empty()) {
        if (const std::string error = set_window_icon(window_, config.icon); !error.empty())
            engine::log("Window: no icon: " + error);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw WindowUnavailable("no OpenGL 3.3 core context: " + why);
    }
    SDL_GL_MakeCurrent(window_, context_);
    // set_vsync() returns early when nothing changes. Starting from the opposite value forces this
    // first call through to the driver, and it needs the context made current above.
    vsync_ = !config.vsync;
    set_vsync(config.vsync);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files into the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The options window answers the arrows, Space and Enter too.
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    ImGui::StyleColorsDark();
    // The ImGui backends are not up yet, so only the contexts, the window and the subsystems are
    // undone. The exception goes on to the caller unchanged.
    try {
        fonts_ = std::make_unique<UiFonts>(UiFonts::default_folder());
    } catch (...) {
        ImGui::DestroyContext();
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw;
    }
    // Both backends need the ImGui context, and the GLSL version matches the 3.3 core context
    // asked for above.
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    pads_ = std::make_unique<Pads>();
}

GameWindow::~GameWindow() {
    // Reset by hand because members are otherwise destroyed after this body, when the window is
    // already gone.
    pads_.reset();
    // The backends go before the ImGui context they are attached to, and while the OpenGL context
    // that holds their objects still exists.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    // The video subsystem stays up until the process ends: closing the display unloads the
    // OpenGL driver, and its allocations would then read as leaks of ours.
}

glm::ivec2 GameWindow::size() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

bool GameWindow::fullscreen() const {
    // The desktop flag is made of two bits, one of them shared with plain fullscreen, so a nonzero
    // result covers both kinds.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GameWindow::set_fullscreen(bool on) {
    if (on == fullscreen())
        return;
    // Read before the switch: once fullscreen, windowed_size() returns the stored value instead of
    // asking the window.
    if (on)
        windowed_size_ = windowed_size();
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!on)
        SDL_SetWindowSize(window_, windowed_size_.x, windowed_size_.y);
}

void GameWindow::set_windowed_size(glm::ivec2 size) {
    // While fullscreen the size is only remembered; set_fullscreen(false) applies it.
    windowed_size_ = size;
    if (!fullscreen())
        SDL_SetWindowSize(window_, size.x, size.y);
}

glm::ivec2 GameWindow::windowed_size() const {
    if (fullscreen())
        return windowed_size_;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void GameWindow::set_vsync(bool on) {
    if (on == vsync_)
        return;
    // Holds what was asked for, not what the driver accepted.
    vsync_ = on;
    // Adaptive first: a late frame then tears rather than waiting for the next refresh.
    if (on && SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
    if (!on)
        SDL_GL_SetSwapInterval(0);
}

void GameWindow::set_mouse_captured(bool captured) {
    // Lets the owner call this every frame without switching SDL's mouse mode each time.
    if (captured == captured_)
        return;
    captured_ = captured;
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

void GameWindow::set_mouse_look(float units_per_pixel, bool invert_y) {
    look_units_ = units_per_pixel;
    invert_y_ = invert_y;
}

// A null `input` means the game must not see the key; menu moves, flags and `pressed` are filled
// in all the same.
void GameWindow::handle_key(const SDL_Event& event, engine::Input* input, WindowEvents& out) {
    const SDL_Scancode code = event.key.keysym.scancode;
    const bool down = event.type == SDL_KEYDOWN;
    if (down) {
        // Held arrows repeat through a menu, as in any list.
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        // Arrows count on key repeat too, but Enter only on the first press, or holding it would
        // activate again and again. Enter with Alt is left to the fullscreen toggle.
        if (code == SDL_SCANCODE_UP)
            out.moves.push_back(MenuMove::Up);
        else if (code == SDL_SCANCODE_DOWN)
            out.moves.push_back(MenuMove::Down);
        else if (code == SDL_SCANCODE_LEFT)
            out.moves.push_back(MenuMove::Left);
        else if (code == SDL_SCANCODE_RIGHT)
            out.moves.push_back(MenuMove::Right);
        else if ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) && !alt &&
                 event.key.repeat == 0)
            out.moves.push_back(MenuMove::Activate);
    }
    if (down && event.key.repeat == 0) {
        if (const auto key = key_of(code); key && !out.pressed)
            out.pressed = engine::Control::of(*key);
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        // Returns before the game's input is reached, so the toggle does not also act as a game
        // key. Escape, F3 and F4 below set their flags and still go on to the input.
        if (code == SDL_SCANCODE_F11 || (alt && code == SDL_SCANCODE_RETURN)) {
            out.toggle_fullscreen = true;
            return;
        }
        if (code == SDL_SCANCODE_ESCAPE)
            out.escape = true;
        if (code == SDL_SCANCODE_F3)
            out.developer_overlay = true;
        if (code == SDL_SCANCODE_F4)
            out.debug_drawing = true;
    }
    if (input == nullptr || event.key.repeat != 0)
        return;
    // With a free pointer, ImGui keeps the keys it wants, for instance while a text field is
    // active. A captured mouse means play, and the game gets them regardless.
    if (ImGui::GetIO().WantCaptureKeyboard && !captured_)
        return;
    if (const auto key = key_of(code)) {
        if (down)
            input->press(*key);
        else
            input->release(*key);
    }
}

// Empties the whole queue. ImGui sees each event first, then the pads, and what the pads do not
// handle reaches the switch.
WindowEvents GameWindow::poll(engine::Input& input, bool to_game) {
    WindowEvents out;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        // Pads get a null input when the game is shut out, yet their menu moves and first press
        // still come back. A handled event skips the switch.
        if (const Pads::Result pad = pads_->handle(event, to_game ? &input : nullptr);
            pad.handled) {
            if (pad.used)
                input.set_device(engine::InputDevice::Pad);
            if (pad.pressed && !out.pressed)
                out.pressed = pad.pressed;
            if (pad.move)
                out.moves.push_back(*pad.move);
            continue;
        }
        // ImGui updates this wish when a frame begins, so it reflects the last begin_ui().
        const bool ui_mouse = ImGui::GetIO().WantCaptureMouse && !captured_;
        switch (event.type) {
            case SDL_QUIT:
                out.quit = true;
                break;
            case SDL_WINDOWEVENT:
                // Keys released while another window has the focus are not reported here, so
                // everything is let go now, whatever `to_game` says.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    out.focus_lost = true;
                    input.release_all();
                }
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    out.resized = true;
                break;
            case SDL_FINGERDOWN:
                input.set_device(engine::InputDevice::Touch);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (event.type == SDL_KEYDOWN)
                    input.set_device(engine::InputDevice::KeysAndMouse);
                handle_key(event, to_game ? &input : nullptr, out);
                break;
            case SDL_MOUSEMOTION:
                // SDL also moves the mouse for a finger, and a nudge of a few pixels (a window
                // warping the pointer) is no change of hands.
                if (event.motion.which != SDL_TOUCH_MOUSEID &&
                    std::abs(event.motion.xrel) + std::abs(event.motion.yrel) > 4)
                    input.set_device(engine::InputDevice::KeysAndMouse);
                // The pointer follows even the motion that the test above ignores. That test adds
                // both axes: 3 and 1 make 4 and change nothing, 3 and 2 make 5 and switch the
                // device.
                input.set_pointer(
                    {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
                if (captured_ && to_game) {
                    // SDL's y grows downwards, so it is negated unless inverted: 10 pixels down at
                    // 0.1 units gives -1, or +1 with `invert_y_`.
                    const float dy = static_cast<float>(event.motion.yrel) * look_units_;
                    input.add_mouse_motion(static_cast<float>(event.motion.xrel) * look_units_,
                                           invert_y_ ? dy : -dy);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const bool down = event.type == SDL_MOUSEBUTTONDOWN;
                const auto b = mouse_button_of(event.button.button);
                if (down && event.button.which != SDL_TOUCH_MOUSEID)
                    input.set_device(engine::InputDevice::KeysAndMouse);
                if (down && b && !out.pressed)
                    out.pressed = engine::Control::of(*b);
                const glm::vec2 at{static_cast<float>(event.button.x),
                                   static_cast<float>(event.button.y)};
                // A free pointer's buttons do not enter the input. Left ones are listed for the
                // owner unless ImGui wants the mouse, and this happens even when `to_game` is
                // false.
                if (!captured_) {
                    input.set_pointer(at);
                    if (event.button.button == SDL_BUTTON_LEFT && !ui_mouse)
                        (down ? out.presses : out.releases).push_back(at);
                    break;
                }
                if (!to_game)
                    break;
                if (!b)
                    break;
                if (down)
                    input.press_mouse(*b);
                else
                    input.release_mouse(*b);
                break;
            }
            case SDL_MOUSEWHEEL:
                if (!ui_mouse && to_game)
                    input.add_wheel(static_cast<float>(event.wheel.y));
                break;
            default:
                break;
        }
    }
    return out;
}

// The backends go first because they supply the display size, time and mouse state that
// ImGui::NewFrame() reads.
void GameWindow::begin_ui() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

// ImGui::Render() must have run since begin_ui(); before that there is no draw data and nothing is
// drawn.
void GameWindow::render_ui(float framebuffer_scale) {
    ImDrawData* data = ImGui::GetDrawData();
    if (data == nullptr)
        return;
    const ImVec2 previous = data->FramebufferScale;
    // At scale 2 a 1280x720 interface fills a 2560x1440 target. The old value is put back
    // afterwards so that the same data can be drawn again at another scale.
    data->FramebufferScale = ImVec2(previous.x * framebuffer_scale, previous.y * framebuffer_scale);
    ImGui_ImplOpenGL3_RenderDrawData(data);
    data->FramebufferScale = previous;
}

void GameWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

// Both events go through SDL's queue, so the next poll() and ImGui treat them like a real click.
// Fractions of a pixel are cut off: 10.9 becomes 10.
void GameWindow::push_click(glm::vec2 at) {
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = SDL_GetWindowID(window_);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = static_cast<int>(at.x);
        event.button.y = static_cast<int>(at.y);
        SDL_PushEvent(&event);
    }
}

}  // namespace kw::window
