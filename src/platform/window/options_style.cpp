#include "platform/window/options_style.hpp"

#include <imgui.h>

namespace kw::window {
namespace {

// The plates and edges of the game's buttons (see the UI drawer), as ImGui colours.
const ImVec4 kPanel{0.086f, 0.102f, 0.133f, 0.97f};
const ImVec4 kPlate{0.1f, 0.12f, 0.15f, 0.88f};
const ImVec4 kHover{0.2f, 0.34f, 0.48f, 0.95f};
const ImVec4 kPressed{0.08f, 0.2f, 0.32f, 1.0f};
const ImVec4 kSelected{0.16f, 0.28f, 0.4f, 1.0f};
const ImVec4 kRowAlt{1.0f, 1.0f, 1.0f, 0.04f};
const ImVec4 kRule{0.85f, 0.88f, 0.92f, 0.15f};
const ImVec4 kEdge{0.85f, 0.88f, 0.92f, 0.55f};
const ImVec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
const ImVec4 kQuiet{0.7f, 0.73f, 0.78f, 1.0f};
const ImVec4 kKnob{0.85f, 0.88f, 0.92f, 1.0f};
const ImVec4 kKnobHeld{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

OptionsStyle::OptionsStyle(float s) {
    const auto colour = [this](ImGuiCol which, const ImVec4& c) {
        ImGui::PushStyleColor(which, c);
        ++colours_;
    };
    colour(ImGuiCol_WindowBg, kPanel);
    colour(ImGuiCol_PopupBg, kPanel);
    colour(ImGuiCol_Border, kEdge);
    colour(ImGuiCol_Text, kText);
    colour(ImGuiCol_TextDisabled, kQuiet);
    colour(ImGuiCol_FrameBg, kPlate);
    colour(ImGuiCol_FrameBgHovered, kHover);
    colour(ImGuiCol_FrameBgActive, kPressed);
    colour(ImGuiCol_Button, kPlate);
    colour(ImGuiCol_ButtonHovered, kHover);
    colour(ImGuiCol_ButtonActive, kPressed);
    colour(ImGuiCol_Header, kPressed);
    colour(ImGuiCol_HeaderHovered, kHover);
    colour(ImGuiCol_HeaderActive, kPressed);
    colour(ImGuiCol_SliderGrab, kKnob);
    colour(ImGuiCol_SliderGrabActive, kKnobHeld);
    colour(ImGuiCol_CheckMark, kKnobHeld);
    colour(ImGuiCol_Separator, kEdge);
    colour(ImGuiCol_Tab, kPlate);
    colour(ImGuiCol_TabHovered, kHover);
    colour(ImGuiCol_TabActive, kSelected);
    colour(ImGuiCol_TableHeaderBg, kPlate);
    colour(ImGuiCol_TableRowBgAlt, kRowAlt);
    colour(ImGuiCol_TableBorderLight, kRule);

    const auto var = [this](ImGuiStyleVar which, auto value) {
        ImGui::PushStyleVar(which, value);
        ++vars_;
    };
    var(ImGuiStyleVar_WindowRounding, 8.0f * s);
    var(ImGuiStyleVar_WindowBorderSize, 1.5f * s);
    var(ImGuiStyleVar_PopupRounding, 6.0f * s);
    var(ImGuiStyleVar_PopupBorderSize, 1.5f * s);
    var(ImGuiStyleVar_FrameRounding, 6.0f * s);
    var(ImGuiStyleVar_FrameBorderSize, 1.5f * s);
    var(ImGuiStyleVar_GrabRounding, 4.0f * s);
    var(ImGuiStyleVar_GrabMinSize, 14.0f * s);
    var(ImGuiStyleVar_TabRounding, 6.0f * s);
    var(ImGuiStyleVar_WindowPadding, ImVec2(22 * s, 18 * s));
    var(ImGuiStyleVar_ItemSpacing, ImVec2(12 * s, 10 * s));
    var(ImGuiStyleVar_FramePadding, ImVec2(10 * s, 6 * s));
}

OptionsStyle::~OptionsStyle() {
    ImGui::PopStyleVar(vars_);
    ImGui::PopStyleColor(colours_);
}

}  // namespace kw::window
