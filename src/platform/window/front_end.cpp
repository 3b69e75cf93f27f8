/*
 * Joins the window, the scene renderer, the interface and the player's settings into one frame
 * loop. Each frame poll turns window events into engine input, clicks and slider drags, and then
 * present builds the interface, draws the scene, lays the interface over it, serves screenshots,
 * swaps and paces. `settings_` holds what the player wants and `applied_` what the window and
 * renderer were last given; apply_settings acts on the difference. Pointer, focus and drag state
 * set in poll is what the drawing of the same frame shows.
 */
#include "platform/window/front_end.hpp"

#include <imgui.h>
#include <utility>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/engine/render/render_system.hpp"
#include "platform/engine/ui/slider.hpp"
#include "platform/engine/ui/ui_layout.hpp"
#include "platform/engine/ui/ui_system.hpp"
#include "platform/window/debug_shapes.hpp"
#include "platform/window/frame_capture.hpp"
#include "platform/window/sprites.hpp"

namespace kw::window {
namespace {

// Look axis units per pixel of mouse motion at sensitivity 1.
constexpr float kLookUnitsPerPixel = 0.1f;
// Look axis units per second with a pad's right stick pushed all the way at sensitivity 1
// (about 120 degrees a second with the look component's 2 degrees per unit).
constexpr float kPadLookUnitsPerSecond = 60.0f;

// A size given in the config wins over the settings and also rules out fullscreen. Vsync is on
// only for a paced run, so an unpaced one is not held to the display.
WindowConfig window_config(const FrontEndConfig& config, const Settings& settings) {
    WindowConfig w;
    w.size = config.size.value_or(settings.resolution);
    w.fullscreen = !config.size && settings.fullscreen;
    w.vsync = config.paced && settings.vsync;
    w.icon = config.icon;
    return w;
}

// The slider's value for the pointer at `x` across its rectangle.
float slider_value_at(const engine::Slider& slider, const engine::ScreenRect& rect, float x) {
    // The width is at least 1 so an empty rectangle cannot divide by zero. For a slider of 0 to 10
    // drawn from x = 100 to 300, x = 150 gives t = 0.25 and the value 2.5; beyond the ends it
    // stays at the limit.
    const float width = std::max(1.0f, rect.size().x);
    const float t = std::clamp((x - rect.min.x) / width, 0.0f, 1.0f);
    return slider.min_value + (slider.max_value - slider.min_value) * t;
}

}  // namespace

FrontEnd::FrontEnd(FrontEndConfig config) : config_(std::move(config)) {
    std::vector<std::string> notes;
    // Settings come first: the window's size and the renderer's quality are both taken from them.
    settings_ = load_settings(config_.settings_file, notes);
    for (const std::string& note : notes)
        engine::log(note);
    window_ = std::make_unique<GameWindow>(window_config(config_, settings_));
    scene_ = std::make_unique<SceneRenderer>(graphics_preset(settings_.quality));
    // An empty sheet is put in place first, so if loading the real one throws, `icons_` still
    // points at something to draw with.
    icons_ = std::make_unique<IconSheet>();
    if (!config_.interface_icons.empty()) {
        try {
            icons_ = std::make_unique<IconSheet>(config_.interface_icons);
        } catch (const std::exception& e) {
            engine::log(std::string("Window: no interface icons: ") + e.what());
        }
    }
    // Marks the settings as already in force, so the first apply_settings does not rebuild the
    // renderer just made.
    applied_ = settings_;
    apply_look();
}

FrontEnd::~FrontEnd() {
    icons_.reset();
    scene_.reset();
    window_.reset();
}

void FrontEnd::remember_learned_controls(const std::vector<std::string>& controls) {
    if (controls == settings_.learned_controls)
        return;
    settings_.learned_controls = controls;
    save();
}

void FrontEnd::apply_look() {
    window_->pads().set_look(settings_.pad_dead_zone,
                             kPadLookUnitsPerSecond * settings_.pad_look_sensitivity,
                             settings_.invert_y);
}

// Brings the window and renderer in line with `settings_`. present_frame calls it every frame
// while the options are open, so the costly steps run only when their value differs from
// `applied_`.
void FrontEnd::apply_settings() {
    apply_look();
    if (config_.paced)
        window_->set_vsync(settings_.vsync);
    if (applied_.quality != settings_.quality) {
        scene_ = std::make_unique<SceneRenderer>(graphics_preset(settings_.quality));
        // The targets were made with the old preset's scale and samples. Clearing the failure flag
        // gives the new preset its own attempt at off-screen drawing.
        scene_target_.reset();
        resolve_target_.reset();
        scene_target_failed_ = false;
    }
    if (!config_.size) {
        if (settings_.resolution != applied_.resolution)
            window_->set_windowed_size(settings_.resolution);
        if (settings_.fullscreen != applied_.fullscreen)
            window_->set_fullscreen(settings_.fullscreen);
    }
    // Must come last: the comparisons above need the old values.
    applied_ = settings_;
}

void FrontEnd::save() {
    if (const std::string error = save_settings(config_.settings_file, settings_); !error.empty())
        engine::log("Settings: " + error);
}

// Reads one frame's input. The mouse mode and bindings are set before the window is polled, so
// this frame's events are read under them. The events returned have `escape` cleared where the
// options or a modal overlay used it up.
WindowEvents FrontEnd::poll(engine::Engine& engine, const FrameView& view) {
    if (auto* ui = engine.system<engine::UiSystem>(); ui != nullptr && ui->take_options_request())
        options_.open();
    const bool modal = overlay_ != nullptr && overlay_->modal();
    // True only on the frame the overlay turns modal; later frames must not release the input
    // again.
    if (modal && !overlay_modal_) {
        // What was held when the overlay came up would otherwise stay held under it.
        engine.input().release_all();
        pointer_.pressed.clear();
        dragging_.clear();
    }
    overlay_modal_ = modal;
    window_->set_mouse_captured(view.playing && !options_.is_open() && !modal);
    const float sensitivity =
        view.zoomed ? settings_.zoomed_sensitivity : settings_.mouse_sensitivity;
    window_->set_mouse_look(kLookUnitsPerPixel * sensitivity, settings_.invert_y);
    if (config_.player_bindings && engine.input().bindings() != settings_.bindings)
        engine.input().set_bindings(settings_.bindings);
    WindowEvents events = window_->poll(engine.input(), !modal);
    // Kept for the options, which are drawn later, in present_frame.
    pressed_ = events.pressed;
    if (events.toggle_fullscreen && !config_.size) {
        settings_.fullscreen = !settings_.fullscreen;
        apply_settings();
        save();
    }
    if (events.resized && !config_.size && !window_->fullscreen()) {
        // The options show, and the next start opens at, the size the player left it at.
        settings_.resolution = window_->windowed_size();
        // `applied_` follows as well, or apply_settings would take the player's own resize for a
        // change and set the window's size again.
        applied_.resolution = settings_.resolution;
        // A drag of the window's edge can resize on many frames; with the options open the write
        // waits until they save.
        if (!options_.is_open())
            save();
    }
    if (events.developer_overlay)
        developer_.toggle();
    if (events.debug_drawing) {
        debug_drawing_ = !debug_drawing_;
        // Components that draw only while the scene's debug drawing is on (the soldiers'
        // perception) follow the key too.
        if (auto* render = engine.system<engine::RenderSystem>(); render != nullptr)
            render->set_debug_draw(debug_drawing_);
    }
    // Escape undoes one layer per press: the first press stops waiting for a control, the next
    // closes the options. Clearing the flag keeps one press from doing both.
    if (events.escape && options_.waiting_for_control()) {
        options_.cancel_waiting();
        events.escape = false;
    }
    if (events.escape && options_.is_open()) {
        options_.close();
        events.escape = false;  // Escape closes the options first
        save();
    }
    if (modal)
        events.escape = false;
    // Runs after the Escape steps, because a Back move sets `escape` itself and that one is meant
    // for the caller.
    navigate(engine, view, events);

    const glm::vec2 size(window_->size());
    // Interface clicks count only with the pointer released and the options closed.
    const bool free_pointer = !window_->mouse_captured() && !options_.is_open();
    const auto overlay_at = [&](glm::vec2 at) {
        return overlay_ != nullptr && (modal || overlay_->covers(at, size));
    };
    pointer_.hovered = free_pointer && !overlay_at(engine.input().pointer())
                           ? engine::button_at(engine, size, engine.input().pointer())
                           : std::string();
    // Presses and releases in the order they came: a press on a button arms it, the release
    // over the same button clicks it; a press on a slider drags it until the release. The
    // overlay takes the presses where it covers the window, and a release there clicks nothing
    // beneath it.
    std::size_t release = 0;
    // Each pass takes at most one press and then one release, so a click that begins and ends
    // within one frame still counts, and either list may be the longer.
    for (std::size_t i = 0; i < events.presses.size() || release < events.releases.size();) {
        if (i < events.presses.size() && free_pointer) {
            const glm::vec2 at = events.presses[i++];
            pointer_.pressed.clear();
            dragging_.clear();
            overlay_press_.reset();
            if (overlay_at(at)) {
                overlay_press_ = at;
            } else {
                pointer_.pressed = engine::button_at(engine, size, at);
                // Where selectable sliders overlap, the last one in the list is dragged. Its path
                // is kept rather than a pointer, since the elements are listed anew each frame.
                for (const auto& e : engine::ui_elements(engine, size)) {
                    if (e.slider != nullptr && e.slider->selectable() && e.rect.contains(at))
                        dragging_ = e.object->path();
                }
            }
            mouse_held_ = true;
        } else if (i < events.presses.size()) {
            // A press while the pointer is captured or the options are open is skipped, but must
            // still be counted or the loop would not end.
            ++i;
        }
        if (release < events.releases.size()) {
            const glm::vec2 at = events.releases[release++];
            // The overlay gets both ends of the click, so it can judge for itself whether they
            // belong together.
            if (overlay_press_) {
                overlay_->click(*overlay_press_, at, size);
            } else if (!pointer_.pressed.empty() && !overlay_at(at) &&
                       engine::button_at(engine, size, at) == pointer_.pressed) {
                engine.input().click_ui(pointer_.pressed);
            }
            overlay_press_.reset();
            pointer_.pressed.clear();
            mouse_held_ = false;
        }
    }
    // Runs after the loop, so a press and release within one frame still set the slider once
    // before the drag ends. The pointer may leave the rectangle while held, as the value is
    // clamped.
    if (!dragging_.empty()) {
        for (const auto& e : engine::ui_elements(engine, size)) {
            if (e.slider != nullptr && e.object->path() == dragging_) {
                engine::drag_slider(engine, dragging_,
                                    slider_value_at(*e.slider, e.rect, engine.input().pointer().x));
            }
        }
        if (!mouse_held_)
            dragging_.clear();
    }
    return events;
}

// Moves the menu focus with keys or a pad. A mouse press hides the focus mark, while a menu move,
// or a pad as the current device, shows it again. Activate clicks the focused button through the
// same call as the mouse.
void FrontEnd::navigate(engine::Engine& engine, const FrameView& view, WindowEvents& events) {
    if (!events.presses.empty())
        focus_shown_ = false;
    const bool navigable = !view.playing && !options_.is_open() && !overlay_modal_;
    const glm::vec2 size(window_->size());
    if (engine.input().device() == engine::InputDevice::Pad && navigable)
        focus_shown_ = true;
    // Followed only while it matters: a mouse player's menu frames cost nothing more.
    if (navigable && (focus_shown_ || !events.moves.empty()))
        focus_.follow(engine, size);
    for (const MenuMove m : events.moves) {
        // The moves are dropped, not kept for later, while the player plays or the options or a
        // modal overlay are up.
        if (!navigable)
            break;
        if (m == MenuMove::Back) {
            events.escape = true;
        } else if (m == MenuMove::Activate) {
            if (!focus_.focused().empty())
                engine.input().click_ui(focus_.focused());
        } else if (focus_shown_) {
            // With the mark hidden, two moves in one frame show it and then step once. A pad has
            // it shown already, so its first move steps.
            focus_.move(engine, size, m);
        }
        // The first move shows where the focus is; it moves from there on.
        focus_shown_ = true;
    }
    pointer_.focused = navigable && focus_shown_ ? focus_.focused() : std::string();
}

// The order of the calls is the order of the layers: debug shapes lowest, then scope, flash, fade
// and the game's interface. The overlay goes to ImGui's foreground list and so lies over ImGui's
// windows too.
void FrontEnd::draw_ui_layers(engine::Engine& engine, const FrameView& view, glm::vec2 size) {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    if (debug_drawing_) {
        engine.draw_gizmos();
        const auto* render = engine.system<engine::RenderSystem>();
        if (const auto vp = camera_view_projection(engine, size); vp && render != nullptr)
            draw_debug_shapes(list, render->debug_shapes(), *vp, size);
    }
    if (view.scope)
        draw_scope(list, size);
    if (view.muzzle_flash && !view.scope) {
        // A brief brightening of the screen with the flash.
        list.AddRectFilled(ImVec2(0, 0), ImVec2(size.x, size.y), IM_COL32(255, 210, 140, 28));
    }
    if (view.fade > 0.0f) {
        // A fade of 0.5 gives alpha 127; values outside 0..1 are clamped so the byte cannot wrap.
        const auto alpha = static_cast<int>(std::clamp(view.fade, 0.0f, 1.0f) * 255.0f);
        list.AddRectFilled(ImVec2(0, 0), ImVec2(size.x, size.y), IM_COL32(0, 0, 0, alpha));
    }
    // Drawn after the fade, so the interface stays visible over a black screen.
    draw_ui(list, window_->fonts(), *icons_, engine, size, pointer_, !view.scope && !view.cutaway);
    if (overlay_ != nullptr)
        overlay_->draw(*ImGui::GetForegroundDrawList(), window_->fonts(), size,
                       engine.input().pointer());
}

// True when the view camera sets a reduced scale of its own. draw_scene and capture then leave out
// the preset's scaled or multisampled target.
bool FrontEnd::own_scale(const engine::Engine& engine) {
    const engine::Camera* camera = engine::view_camera(engine);
    return camera != nullptr && camera->render_scale < 1.0f;
}

void FrontEnd::draw_scene(engine::Engine& engine, const FrameView& view, glm::ivec2 size) {
    const GraphicsPreset& preset = scene_->preset();
    // 1920x1080 at a scale of 0.75 becomes 1440x810. Neither side falls below 1, which keeps the
    // framebuffer valid for tiny windows.
    const glm::ivec2 scaled =
        glm::max(glm::ivec2(1), glm::ivec2(glm::round(glm::vec2(size) * preset.render_scale)));
    // Draws straight into the window when off-screen targets failed, when the camera has its own
    // scale, or when the preset asks for neither scaling nor samples.
    if (scene_target_failed_ || own_scale(engine) || (scaled == size && preset.samples <= 1)) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        stats_ = scene_->draw(engine, size, view);
        return;
    }
    // Targets are kept between frames and rebuilt only when the scaled size changes, as after a
    // window resize.
    if (scene_target_ == nullptr || scene_target_->size() != scaled) {
        try {
            scene_target_ = std::make_unique<OffscreenTarget>(scaled, preset.samples);
            // A multisampled picture is resolved at its own size before it is stretched.
            resolve_target_ = preset.samples > 1 && scaled != size
                                  ? std::make_unique<OffscreenTarget>(scaled)
                                  : nullptr;
        } catch (const std::exception& e) {
            engine::log(std::string("Graphics: ") + e.what() +
                        "; the scene is drawn at the window's size without anti-aliasing");
            scene_target_.reset();
            resolve_target_.reset();
            // Set before the call below, which then takes the direct path instead of trying again.
            // It also keeps later frames from repeating the attempt and the log line.
            scene_target_failed_ = true;
            draw_scene(engine, view, size);
            return;
        }
    }
    scene_target_->bind();
    stats_ = scene_->draw(engine, scaled, view);
    const OffscreenTarget* picture = scene_target_.get();
    if (resolve_target_ != nullptr) {
        scene_target_->blit_to(*resolve_target_);
        picture = resolve_target_.get();
    }
    // Leaves the window's framebuffer bound, which present_frame relies on when it renders the
    // interface next.
    picture->blit_to(0, size);
}

std::string FrontEnd::capture(engine::Engine& engine, const FrameView& view,
                              const engine::CaptureRequest& request, glm::ivec2 size) {
    // Drawn again off screen: the window's own pixels are not ours where another window
    // covers it, and the multiplier needs a larger picture anyway. At the full size, with the
    // preset's anti-aliasing.
    const int m = std::max(1, request.resolution_multiplier);
    std::string error;
    try {
        // The final target has one sample per pixel because glReadPixels cannot read a
        // multisampled framebuffer. A 1280x720 window with a multiplier of 2 gives 2560x1440.
        const OffscreenTarget target(size * m);
        const int samples =
            scene_target_failed_ || own_scale(engine) ? 1 : scene_->preset().samples;
        if (samples > 1) {
            const OffscreenTarget sampled(size * m, samples);
            sampled.bind();
            scene_->draw(engine, size * m, view);
            // The resolve leaves `target` bound, so both branches go on with the interface drawn
            // into it and read from it.
            sampled.blit_to(target);
        } else {
            target.bind();
            scene_->draw(engine, size * m, view);
        }
        // Replays the interface already built for this frame, enlarged by the multiplier, so
        // capture must come after ImGui::Render.
        window_->render_ui(static_cast<float>(m));
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        error = write_png(request.file, size * m);
    } catch (const std::exception& e) {
        error = e.what();
    }
    // Reached after a failure too, so the caller can go on drawing to the window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return error;
}

void FrontEnd::present(engine::Engine& engine, const FrameView& view, float real_dt) {
    present_frame(engine, view, real_dt, nullptr);
}

std::string FrontEnd::present_with_screenshot(engine::Engine& engine, const FrameView& view,
                                              const std::filesystem::path& file) {
    const engine::CaptureRequest request{file, 1};
    return present_frame(engine, view, 0.0f, &request);
}

// Runs one whole frame. The interface is built before the scene is drawn, so a setting changed in
// the options already shapes this frame's scene; its draw data is then rendered over the picture.
std::string FrontEnd::present_frame(engine::Engine& engine, const FrameView& view, float real_dt,
                                    const engine::CaptureRequest* screenshot) {
    const glm::ivec2 size = window_->size();
    developer_.add_frame(real_dt);
    window_->begin_ui();
    draw_ui_layers(engine, view, glm::vec2(size));
    const float ui_scale = std::max(1.0f, engine::canvas_scale(glm::vec2(size)));
    // The exchange empties `pressed_`, so one key press is offered to the options only once.
    if (options_.draw(settings_, ui_scale, window_->fonts(), std::exchange(pressed_, std::nullopt)))
        save();
    if (options_.is_open())
        apply_settings();
    // The figures shown are those of the frame before, since the scene and the interface are drawn
    // further down.
    developer_.draw(stats_, ui_draw_calls_, view, debug_drawing_);
    ImGui::Render();

    draw_scene(engine, view, size);
    window_->render_ui(1.0f);
    ui_draw_calls_ = 0;
    if (const ImDrawData* data = ImGui::GetDrawData()) {
        for (int i = 0; i < data->CmdListsCount; ++i)
            ui_draw_calls_ += data->CmdLists[i]->CmdBuffer.Size;
    }

    // Captures are served before the swap, from the same view and interface as the frame on
    // screen. A failed one is logged and the rest go on.
    if (auto* render = engine.system<engine::RenderSystem>()) {
        for (const auto& request : render->take_captures()) {
            if (const std::string error = capture(engine, view, request, size); !error.empty())
                engine::log("Screenshot: " + error);
        }
    }
    std::string error;
    if (screenshot != nullptr)
        error = capture(engine, view, *screenshot, size);
    if (view.shot && engine.input().device() == engine::InputDevice::Pad)
        window_->pads().rumble();
    window_->swap();
    if (config_.paced) {
        // Passed every frame so a changed cap takes effect at once; waiting after the swap means
        // the finished picture is not held back.
        pacer_.set_rate(settings_.frame_cap);
        pacer_.wait();
    }
    return error;
}

}  // namespace kw::window
