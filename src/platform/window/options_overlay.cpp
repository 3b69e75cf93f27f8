#include "platform/window/options_overlay.hpp"

#include <imgui.h>
#include <string>

namespace kw::window {

bool OptionsOverlay::draw(Settings& s, float ui_scale) {
    if (!open_)
        return false;
    const ImGuiIO& io = ImGui::GetIO();
    // The screen behind is dimmed so that its buttons do not read through the window.
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), io.DisplaySize,
                                                  IM_COL32(0, 0, 0, 190));
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(520 * ui_scale, 0), ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(18 * ui_scale, 14 * ui_scale));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(10 * ui_scale, 10 * ui_scale));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8 * ui_scale, 5 * ui_scale));
    bool keep = true;
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
    if (ImGui::Begin("Options", &keep, flags)) {
        ImGui::SetWindowFontScale(ui_scale);
        ImGui::PushItemWidth(260 * ui_scale);
        ImGui::SliderFloat("Mouse sensitivity", &s.mouse_sensitivity, 0.1f, 5.0f, "%.2f");
        ImGui::Checkbox("Invert mouse Y", &s.invert_y);
        ImGui::SliderFloat("Field of view", &s.field_of_view, 50.0f, 100.0f, "%.0f deg");
        ImGui::TextDisabled("The field of view applies from the next mission start.");
        ImGui::SliderFloat("Master volume", &s.master_volume, 0.0f, 1.0f, "%.2f");
        ImGui::SliderFloat("Effects volume", &s.effects_volume, 0.0f, 1.0f, "%.2f");
        ImGui::SliderFloat("Interface volume", &s.interface_volume, 0.0f, 1.0f, "%.2f");
        ImGui::Checkbox("Fullscreen (F11)", &s.fullscreen);
        const std::string current =
            std::to_string(s.resolution.x) + " x " + std::to_string(s.resolution.y);
        if (ImGui::BeginCombo("Window size", current.c_str())) {
            for (const glm::ivec2 r : window_resolutions()) {
                const std::string label = std::to_string(r.x) + " x " + std::to_string(r.y);
                if (ImGui::Selectable(label.c_str(), r == s.resolution))
                    s.resolution = r;
            }
            ImGui::EndCombo();
        }
        ImGui::Checkbox("Vertical sync", &s.vsync);
        const auto cap_label = [](int cap) {
            return cap == 0 ? std::string("Unlimited") : std::to_string(cap) + " fps";
        };
        if (ImGui::BeginCombo("Frame cap", cap_label(s.frame_cap).c_str())) {
            for (const int cap : frame_caps()) {
                if (ImGui::Selectable(cap_label(cap).c_str(), cap == s.frame_cap))
                    s.frame_cap = cap;
            }
            ImGui::EndCombo();
        }
        ImGui::PopItemWidth();
        ImGui::Spacing();
        if (ImGui::Button("Done", ImVec2(120 * ui_scale, 0)))
            keep = false;
    }
    ImGui::End();
    ImGui::PopStyleVar(3);
    if (!keep) {
        open_ = false;
        return true;
    }
    return false;
}

}  // namespace kw::window
