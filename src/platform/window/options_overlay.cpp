/*
 * Draws the options window with Dear ImGui, two tabbed pages over a dimmed screen, and writes each
 * change straight into the caller's Settings. The window is rebuilt on every call of draw while it
 * is open, and the tab bar decides which page's widgets run. The pressed control is handed down to
 * the bindings list, on the Controls page only. From one call to the next it relies on whether the
 * window is open, which page was asked for, and the bindings list.
 */
#include "platform/window/options_overlay.hpp"

#include <imgui.h>
#include <algorithm>

#include <iterator>
#include <string>

#include "platform/window/options_style.hpp"
#include "platform/window/ui_fonts.hpp"

namespace kw::window {
namespace {

std::string size_label(glm::ivec2 size) {
    return std::to_string(size.x) + " x " + std::to_string(size.y);
}

std::string cap_label(int cap) {
    return cap == 0 ? std::string("Unlimited") : std::to_string(cap) + " fps";
}

// The graphics presets by name and what each does, in GraphicsQuality's order.
constexpr const char* kQualityLabels[] = {"Low", "Medium", "High"};
// Indexed by the same number as the labels, so a new preset needs an entry in both arrays.
constexpr const char* kQualityHints[] = {
    "Plain surfaces, 3/4 resolution, shorter shadows: for a slow machine",
    "Textured city at full resolution", "Textured city, 4x anti-aliasing: for a graphics card"};

// Text from the game's own font at `pixels`, whatever size the atlas holds nearest.
void push_font(const UiFonts& fonts, float pixels, bool bold) {
    ImFont* font = fonts.pick(pixels, bold);
    ImGui::PushFont(font);
    // The ratio stretches the picked font to the wanted size: 26 from a font of 20 gives 1.3. The
    // scale belongs to the current window, so a window must have been begun.
    ImGui::SetWindowFontScale(pixels / font->FontSize);
}

void pop_font() {
    ImGui::SetWindowFontScale(1.0f);
    ImGui::PopFont();
}

void heading(const UiFonts& fonts, const char* text, float ui_scale) {
    ImGui::Spacing();
    push_font(fonts, 15.0f * ui_scale, true);
    ImGui::TextDisabled("%s", text);
    pop_font();
    ImGui::Separator();
}

// A page's widgets in a region of its own, scrolled when taller than `height`.
void begin_page(const UiFonts& fonts, float ui_scale, float height) {
    ImGui::BeginChild("page", ImVec2(0, height));
    push_font(fonts, 16.0f * ui_scale, false);
    ImGui::PushItemWidth(280 * ui_scale);
}

// Undoes begin_page in reverse order; the font has to be popped before EndChild, while the child
// is still the current window.
void end_page() {
    ImGui::PopItemWidth();
    pop_font();
    ImGui::EndChild();
}

}  // namespace

// Each widget edits its field of s in place, so there is no later step that applies or takes back
// a change.
void OptionsOverlay::draw_general(Settings& s, float ui_scale, const UiFonts& fonts) {
    heading(fonts, "MOUSE", ui_scale);
    ImGui::SliderFloat("Sensitivity", &s.mouse_sensitivity, 0.1f, 5.0f, "%.2f");
    ImGui::SliderFloat("Zoomed sensitivity", &s.zoomed_sensitivity, 0.1f, 5.0f, "%.2f");
    ImGui::Checkbox("Invert Y (mouse and pad)", &s.invert_y);

    heading(fonts, "SOUND", ui_scale);
    ImGui::SliderFloat("Master volume", &s.master_volume, 0.0f, 1.0f, "%.2f");
    ImGui::SliderFloat("Effects volume", &s.effects_volume, 0.0f, 1.0f, "%.2f");
    ImGui::SliderFloat("Interface volume", &s.interface_volume, 0.0f, 1.0f, "%.2f");

    heading(fonts, "DISPLAY", ui_scale);
    ImGui::SliderFloat("Field of view", &s.field_of_view, 50.0f, 100.0f, "%.0f deg");
    ImGui::Checkbox("Fullscreen (F11)", &s.fullscreen);
    // EndCombo stays inside the if, as ImGui wants it only when BeginCombo returned true. Tab bars
    // and tab items follow the same rule, but Begin and BeginChild do not: their ends are always
    // due.
    if (ImGui::BeginCombo("Window size", size_label(s.resolution).c_str())) {
        for (const glm::ivec2 r : window_size_choices(s.resolution)) {
            if (ImGui::Selectable(size_label(r).c_str(), r == s.resolution))
                s.resolution = r;
        }
        ImGui::EndCombo();
    }
    ImGui::Checkbox("Vertical sync", &s.vsync);
    if (ImGui::BeginCombo("Frame cap", cap_label(s.frame_cap).c_str())) {
        for (const int cap : frame_caps()) {
            if (ImGui::Selectable(cap_label(cap).c_str(), cap == s.frame_cap))
                s.frame_cap = cap;
        }
        ImGui::EndCombo();
    }
    // Has to be one of the listed presets, as it indexes the labels unchecked.
    const auto quality = static_cast<std::size_t>(s.quality);
    if (ImGui::BeginCombo("Graphics", kQualityLabels[quality])) {
        for (std::size_t i = 0; i < std::size(kQualityLabels); ++i) {
            if (ImGui::Selectable(kQualityLabels[i], i == quality))
                s.quality = static_cast<GraphicsQuality>(i);
        }
        ImGui::EndCombo();
    }
    // Reads s.quality again instead of the copy taken above, so a new choice shows its hint in the
    // same frame.
    ImGui::TextDisabled("%s", kQualityHints[static_cast<std::size_t>(s.quality)]);
}

void OptionsOverlay::draw_controls(Settings& s, float ui_scale, const UiFonts& fonts,
                                   std::optional<engine::Control> pressed) {
    heading(fonts, "PAD", ui_scale);
    ImGui::SliderFloat("Look sensitivity", &s.pad_look_sensitivity, 0.1f, 5.0f, "%.2f");
    ImGui::SliderFloat("Stick dead zone", &s.pad_dead_zone, 0.0f, 0.5f, "%.2f");

    heading(fonts, "BINDINGS", ui_scale);
    bindings_.draw(s.bindings, ui_scale, pressed);
}

// Gives true only on the call in which Done is pressed; while closed it draws nothing and gives
// false.
bool OptionsOverlay::draw(Settings& s, float ui_scale, const UiFonts& fonts,
                          std::optional<engine::Control> pressed) {
    if (!open_)
        return false;
    const ImGuiIO& io = ImGui::GetIO();
    // The screen behind is dimmed so that its buttons do not read through the window.
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), io.DisplaySize,
                                                  IM_COL32(0, 0, 0, 190));
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // A height of 0 lets ImGui fit the window to its content.
    ImGui::SetNextWindowSize(ImVec2(620 * ui_scale, 0), ImGuiCond_Always);
    const OptionsStyle style(ui_scale);
    bool keep = true;
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
    if (ImGui::Begin("Options", nullptr, flags)) {
        push_font(fonts, 26.0f * ui_scale, true);
        // Measured after push_font, since the width depends on the current font. A title 140 wide
        // in a window 620 wide starts at 240.
        const float title = ImGui::CalcTextSize("OPTIONS").x;
        ImGui::SetCursorPosX((ImGui::GetWindowWidth() - title) * 0.5f);
        ImGui::TextUnformatted("OPTIONS");
        pop_font();

        // Both pages take one height, so that the window neither jumps between them nor grows
        // past a small screen; the taller one scrolls there.
        const float page_height = std::min(560 * ui_scale, io.DisplaySize.y - 190 * ui_scale);
        push_font(fonts, 16.0f * ui_scale, false);
        if (ImGui::BeginTabBar("pages")) {
            const auto asked = [this](Page page) {
                return page_asked_ == page ? ImGuiTabItemFlags_SetSelected : 0;
            };
            if (ImGui::BeginTabItem("General", nullptr, asked(Page::General))) {
                // At scale 1 the page height is min(560, 720 - 190) = 530 on a display 720 high,
                // and the full 560 on one 1080 high.
                begin_page(fonts, ui_scale, page_height);
                draw_general(s, ui_scale, fonts);
                end_page();
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("Controls", nullptr, asked(Page::Controls))) {
                begin_page(fonts, ui_scale, page_height);
                draw_controls(s, ui_scale, fonts, pressed);
                end_page();
                ImGui::EndTabItem();
            } else {
                // Runs on each frame in which the tab bar is drawn without the Controls page, so
                // switching to General also cancels in the bindings list.
                bindings_.cancel();
            }
            ImGui::EndTabBar();
            // A request for a page lasts until the tabs have been drawn with it once. Kept longer,
            // it would select that tab again each frame and the player could not switch.
            page_asked_.reset();
        }
        pop_font();

        ImGui::Spacing();
        push_font(fonts, 18.0f * ui_scale, true);
        const float done = 200 * ui_scale;
        ImGui::SetCursorPosX((ImGui::GetWindowWidth() - done) * 0.5f);
        if (ImGui::Button("Done", ImVec2(done, 44 * ui_scale)))
            keep = false;
        pop_font();
    }
    ImGui::End();
    // Closing waits until after End, so the frame in which Done is pressed is still drawn whole
    // and ImGui's window stack stays balanced.
    if (!keep) {
        open_ = false;
        bindings_.cancel();
        return true;
    }
    return false;
}

}  // namespace kw::window
