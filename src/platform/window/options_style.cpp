/*
 * Dresses Dear ImGui's widgets in the shared skin colours for as long as an OptionsStyle object
 * lives. The constructor pushes colours and then style variables onto ImGui's stacks, counting
 * them as it goes, and the destructor pops exactly those counts. An ImGui context must therefore
 * be current at both ends, and other pushes must nest inside or outside the object's lifetime, not
 * straddle it.
 */
#include "platform/window/options_style.hpp"

#include <imgui.h>

#include "platform/window/ui_skin.hpp"

namespace kw::window {
namespace {

ImVec4 im(const glm::vec4& c) {
    return {c.r, c.g, c.b, c.a};
}

const ImVec4 kPanel = im(skin::kWindow);
const ImVec4 kPlate = im(skin::kPlate);
const ImVec4 kHover = im(skin::kHover);
const ImVec4 kPressed = im(skin::kPressed);
const ImVec4 kEdge = im(skin::kPlateEdge);
const ImVec4 kText = im(skin::kText);
const ImVec4 kQuiet = im(skin::kQuiet);
const ImVec4 kKnob = im(skin::kKnob);
const ImVec4 kKnobHeld = im(skin::kText);
const ImVec4 kAccent = im(skin::kAccent);
const ImVec4 kSelected = im(skin::kSelected);
const ImVec4 kRowAlt = im(skin::kRowTint);
const ImVec4 kRule = im(skin::kRule);

}  // namespace

OptionsStyle::OptionsStyle(float s) {
    // Pushing and counting happen together, so an entry added below needs no change in the
    // destructor.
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
    colour(ImGuiCol_CheckMark, kAccent);
    colour(ImGuiCol_Separator, kEdge);
    colour(ImGuiCol_Tab, kPlate);
    colour(ImGuiCol_TabHovered, kHover);
    colour(ImGuiCol_TabActive, kSelected);
    colour(ImGuiCol_TableHeaderBg, kPlate);
    colour(ImGuiCol_TableRowBgAlt, kRowAlt);
    colour(ImGuiCol_TableBorderLight, kRule);

    // `value` is generic because PushStyleVar has a float and an ImVec2 overload; ImGui asserts
    // when a variable gets the type it was not declared with.
    const auto var = [this](ImGuiStyleVar which, auto value) {
        ImGui::PushStyleVar(which, value);
        ++vars_;
    };
    // Sizes are given for a scale of 1: at s = 1.5 the window padding of 22 by 18 becomes 33 by
    // 27.
    var(ImGuiStyleVar_WindowRounding, skin::kPanelRounding * s);
    var(ImGuiStyleVar_WindowBorderSize, skin::kEdgeWidth * s);
    var(ImGuiStyleVar_PopupRounding, 6.0f * s);
    var(ImGuiStyleVar_PopupBorderSize, 1.5f * s);
    var(ImGuiStyleVar_FrameRounding, skin::kPlateRounding * s);
    var(ImGuiStyleVar_FrameBorderSize, skin::kEdgeWidth * s);
    var(ImGuiStyleVar_GrabRounding, 4.0f * s);
    var(ImGuiStyleVar_GrabMinSize, 14.0f * s);
    var(ImGuiStyleVar_TabRounding, 6.0f * s);
    var(ImGuiStyleVar_WindowPadding, ImVec2(22 * s, 18 * s));
    var(ImGuiStyleVar_ItemSpacing, ImVec2(12 * s, 10 * s));
    var(ImGuiStyleVar_FramePadding, ImVec2(10 * s, 6 * s));
}

OptionsStyle::~OptionsStyle() {
    // ImGui keeps variables and colours on separate stacks, so the order of these two pops does
    // not matter, only their counts.
    ImGui::PopStyleVar(vars_);
    ImGui::PopStyleColor(colours_);
}

}  // namespace kw::window
