/*
 * An options table edits the bindings in place, one cell at a time. Clicking a cell records it in
 * waiting_, and a later draw call that receives a pressed control hands it to take, which rebuilds
 * that action's control list and ends the wait. Cells are not stored anywhere: each is a position
 * worked out from the action's list, so reading and writing a cell must count positions the same
 * way.
 */
#include "platform/window/bindings_page.hpp"

#include <imgui.h>
#include <string>
#include <vector>

namespace kw::window {
namespace {

using engine::Action;
using engine::Control;

// Slots below this one count keys and mouse buttons; the loop in draw runs over slots 0 to 2.
constexpr int kPadSlot = 2;

// The control in a cell: the first or second key or mouse button, or the first pad button.
std::optional<Control> in_cell(const engine::Bindings& bindings, Action action, int slot) {
    // Only controls of the cell's own kind are counted. With a key, a pad button and a second key
    // in the list, slot 1 skips the pad button and finds the second key.
    int seen = 0;
    for (const Control& c : bindings.controls(action)) {
        if (c.on_pad() != (slot == kPadSlot))
            continue;
        if (slot == kPadSlot || seen++ == slot)
            return c;
    }
    return std::nullopt;
}

// The action's controls with the cell's control replaced (or removed when `control` is none).
std::vector<Control> with_cell(const engine::Bindings& bindings, Action action, int slot,
                               std::optional<Control> control) {
    // Splitting by kind lets a slot index its list directly. Controls beyond the visible cells are
    // kept, and the result puts keys before pad buttons.
    std::vector<Control> keys;
    std::vector<Control> pads;
    for (const Control& c : bindings.controls(action))
        (c.on_pad() ? pads : keys).push_back(c);
    std::vector<Control>& list = slot == kPadSlot ? pads : keys;
    const std::size_t at = slot == kPadSlot ? 0 : static_cast<std::size_t>(slot);
    // A slot past the end appends, so setting slot 1 of an action with no keys fills slot 0.
    // Clearing slot 0 of two keys moves the second key into slot 0, and clearing an empty cell
    // changes nothing.
    if (control && at < list.size())
        list[at] = *control;
    else if (control)
        list.push_back(*control);
    else if (at < list.size())
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    keys.insert(keys.end(), pads.begin(), pads.end());
    return keys;
}

std::string conflict_note(const engine::Bindings& bindings, Action action) {
    // Two conflicts labelled A and B give "also A, B"; no conflict gives an empty string, which
    // draw uses as its test for marking the row.
    std::string note;
    for (const Action other : bindings.conflicts(action))
        note += (note.empty() ? "also " : ", ") + std::string(engine::action_info(other).label);
    return note;
}

}  // namespace

void BindingsPage::take(engine::Bindings& bindings, Control pressed) {
    // The caller must have checked that a cell is waiting. The copy stays valid after waiting_ is
    // reset.
    const Cell cell = *waiting_;
    // Tested before the kind check so that Backspace, a key, can clear the pad cell too. It
    // follows that Backspace cannot be bound here.
    if (pressed == Control::of(engine::Key::Backspace)) {
        bindings.set(cell.action, with_cell(bindings, cell.action, cell.slot, std::nullopt));
        waiting_.reset();
        return;
    }
    // A key cell takes keys and mouse buttons, the pad cell pad buttons; others are ignored.
    if (pressed.on_pad() != (cell.slot == kPadSlot))
        return;
    bindings.set(cell.action, with_cell(bindings, cell.action, cell.slot, pressed));
    waiting_.reset();
}

void BindingsPage::draw(engine::Bindings& bindings, float ui_scale,
                        std::optional<Control> pressed) {
    // Handled before the table is drawn, so the new binding shows in this frame and a control
    // pressed in the frame of a click is not taken for the newly clicked cell.
    if (waiting_ && pressed)
        take(bindings, *pressed);

    const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY |
                                  ImGuiTableFlags_BordersInnerH | ImGuiTableFlags_SizingFixedFit;
    if (ImGui::BeginTable("bindings", 4, flags, ImVec2(0, 280 * ui_scale))) {
        ImGui::TableSetupScrollFreeze(0, 1);
        ImGui::TableSetupColumn("Action", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("Key", ImGuiTableColumnFlags_WidthFixed, 140 * ui_scale);
        ImGui::TableSetupColumn("Other key", ImGuiTableColumnFlags_WidthFixed, 140 * ui_scale);
        ImGui::TableSetupColumn("Pad", ImGuiTableColumnFlags_WidthFixed, 90 * ui_scale);
        ImGui::TableHeadersRow();
        for (std::size_t i = 0; i < engine::kActionCount; ++i) {
            const auto action = static_cast<Action>(i);
            // ImGui derives a button's identity from its label, and labels such as "-" repeat
            // across cells. The row and slot ids keep the buttons apart.
            ImGui::PushID(static_cast<int>(i));
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            const std::string conflict = conflict_note(bindings, action);
            if (conflict.empty()) {
                ImGui::TextUnformatted(engine::action_info(action).label.data());
            } else {
                ImGui::TextColored(ImVec4(1.0f, 0.55f, 0.3f, 1.0f), "%s",
                                   engine::action_info(action).label.data());
                ImGui::SameLine();
                ImGui::TextColored(ImVec4(1.0f, 0.55f, 0.3f, 1.0f), "(%s)", conflict.c_str());
            }
            for (int slot = 0; slot < 3; ++slot) {
                ImGui::TableNextColumn();
                ImGui::PushID(slot);
                const bool this_one =
                    waiting_ && waiting_->action == action && waiting_->slot == slot;
                const auto control = in_cell(bindings, action, slot);
                const std::string text = this_one  ? "press..."
                                         : control ? control->label()
                                                   : std::string("-");
                // A click while another cell waits moves the wait here, since there is only one
                // waiting_.
                if (ImGui::Button(text.c_str(), ImVec2(-1, 0)))
                    wait_for(action, slot);
                ImGui::PopID();
            }
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    if (waiting_) {
        ImGui::TextColored(ImVec4(1.0f, 0.85f, 0.4f, 1.0f),
                           "%s: press a %s. Escape cancels, Backspace clears.",
                           engine::action_info(waiting_->action).label.data(),
                           waiting_->slot == kPadSlot ? "pad button" : "key or mouse button");
    } else {
        ImGui::TextDisabled("Click a cell, then press the key, mouse button or pad button.");
    }
    if (ImGui::Button("Default bindings")) {
        bindings.reset_all();
        // Without this the next press would still go into the waiting cell and change the defaults
        // just restored.
        waiting_.reset();
    }
}

}  // namespace kw::window
