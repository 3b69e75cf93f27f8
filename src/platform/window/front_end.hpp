#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/render/render_system.hpp"
#include "platform/window/developer_overlay.hpp"
#include "platform/window/engine_voices.hpp"
#include "platform/window/frame_capture.hpp"
#include "platform/window/frame_pacer.hpp"
#include "platform/window/frame_view.hpp"
#include "platform/window/game_window.hpp"
#include "platform/window/icon_sheet.hpp"
#include "platform/window/menu_focus.hpp"
#include "platform/window/options_overlay.hpp"
#include "platform/window/overlay.hpp"
#include "platform/window/scene_renderer.hpp"
#include "platform/window/settings.hpp"
#include "platform/window/ui_drawer.hpp"

namespace kw::engine {
class Engine;
}

namespace kw::window {

struct FrontEndConfig {
    std::filesystem::path settings_file = default_settings_path();
    // A size that wins over the settings' (tests, screenshots); it is not saved.
    std::optional<glm::ivec2> size;
    // The frame cap and vsync of the settings hold the loop; scripted runs go as fast as they
    // draw.
    bool paced = true;
    // The window's icon (a PNG); none when empty.
    std::filesystem::path icon;
    // The player's key bindings go into the engine's input; off, the engine keeps its defaults
    // (the autopilot plays on those).
    bool player_bindings = true;
    // The interface's icon sheet (icon_sheet.hpp); without one the interface shows no icons.
    std::filesystem::path interface_icons;
};

// The windowed front end of one engine: the window, its input, the renderer, the on-screen UI,
// the options and developer overlays, and screenshots. Each frame the program calls poll(),
// runs the engine frame, then present().
class FrontEnd {
public:
    // Reads the settings (a damaged file is set aside and logged) and opens the window.
    // Throws WindowUnavailable.
    explicit FrontEnd(FrontEndConfig config);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    GameWindow& window() { return *window_; }
    glm::ivec2 window_size() const { return window_->size(); }
    const Settings& settings() const { return settings_; }
    // The scene path of the button with the keyboard and pad focus, while its ring shows.
    const std::string& focused_button() const { return pointer_.focused; }
    // The settings' volumes, for the audio output.
    MixVolumes volumes() const {
        return {settings_.master_volume, settings_.effects_volume, settings_.interface_volume};
    }
    // Keeps the controls the player has used (sorted) in the settings file, when they changed;
    // a file that cannot be written is logged and tried again at the next change.
    void remember_learned_controls(const std::vector<std::string>& controls);

    // Polls the window's events into the engine's input; UI presses become clicks on the
    // engine's UI click path and slider drags; the mouse is captured while `view.playing` and no
    // overlay is open. Presses where the overlay covers the window are the overlay's; while it
    // is modal nothing reaches the game (keys held when it came up are let go, Escape is
    // swallowed). Also takes an options request of the scene's UI.
    WindowEvents poll(engine::Engine& engine, const FrameView& view);
    // Draws the frame (scene, screen effects, UI canvases, overlay panel, options, developer
    // overlay), writes the screenshots asked for by the engine (logging those that fail), swaps,
    // and in a paced loop sleeps until the frame cap lets the next frame start.
    void present(engine::Engine& engine, const FrameView& view, float real_dt);
    // present() with no time passed that also writes a PNG of the frame at `file`; returns why
    // it could not be written, or empty.
    [[nodiscard]] std::string present_with_screenshot(engine::Engine& engine, const FrameView& view,
                                                      const std::filesystem::path& file);

    void open_options() { options_.open(); }
    OptionsOverlay& options() { return options_; }
    bool options_open() const { return options_.is_open(); }
    void toggle_developer_overlay() { developer_.toggle(); }
    void toggle_debug_drawing() { debug_drawing_ = !debug_drawing_; }
    // A layer drawn over everything but the options (ads); null removes it.
    void set_overlay(std::unique_ptr<Overlay> overlay) { overlay_ = std::move(overlay); }
    const SceneStats& last_stats() const { return stats_; }
    // Dear ImGui's draw calls of the last frame (UI, overlays).
    int last_ui_draw_calls() const { return ui_draw_calls_; }

private:
    // Hands the window what changed since the last call: resizing or re-entering fullscreen
    // every frame would undo what the player did to the window meanwhile.
    void apply_settings();
    void save();
    void apply_look();
    // Arrows, Enter and the pads' d-pad and A move the focus and press; B is Escape.
    void navigate(engine::Engine& engine, const FrameView& view, WindowEvents& events);
    void draw_ui_layers(engine::Engine& engine, const FrameView& view, glm::vec2 size);
    // The scene into the window's framebuffer, drawn at the preset's render scale and samples
    // off screen first where they ask for it.
    // Whether the view camera draws at its own render scale (a backdrop): the preset's scale
    // and anti-aliasing are for the game's own views, and the camera's picture is stretched
    // onto the window directly.
    static bool own_scale(const engine::Engine& engine);
    void draw_scene(engine::Engine& engine, const FrameView& view, glm::ivec2 size);
    std::string present_frame(engine::Engine& engine, const FrameView& view, float real_dt,
                              const engine::CaptureRequest* screenshot);
    // Returns an error message, or empty once the file is written.
    std::string capture(engine::Engine& engine, const FrameView& view,
                        const engine::CaptureRequest& request, glm::ivec2 size);

    FrontEndConfig config_;
    Settings settings_;
    Settings applied_;  // what the window was last given
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<SceneRenderer> scene_;
    // The scene's own picture when the preset scales or multisamples it, and where a
    // multisampled one is resolved before it is stretched.
    std::unique_ptr<OffscreenTarget> scene_target_;
    std::unique_ptr<OffscreenTarget> resolve_target_;
    bool scene_target_failed_ = false;  // the driver could not make it: drawn directly
    std::unique_ptr<IconSheet> icons_;
    FramePacer pacer_;
    DeveloperOverlay developer_;
    OptionsOverlay options_;
    std::unique_ptr<Overlay> overlay_;
    bool overlay_modal_ = false;
    // Where a press on the overlay went down, until its release.
    std::optional<glm::vec2> overlay_press_;
    UiPointer pointer_;
    MenuFocus focus_;
    // The focus ring shows from a menu move until the mouse is used again.
    bool focus_shown_ = false;
    std::string dragging_;  // the slider held down
    bool mouse_held_ = false;
    std::optional<engine::Control> pressed_;  // for the options' binding cells
    bool debug_drawing_ = false;
    SceneStats stats_;
    int ui_draw_calls_ = 0;
};

}  // namespace kw::window
