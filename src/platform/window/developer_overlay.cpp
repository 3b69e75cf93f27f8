/*
 * Keeps the last frame times in a ring and shows them with the renderer's counts in a small window
 * that takes no input. Frames are recorded whether or not the overlay is shown, so the graph
 * already has its history when it is switched on.
 */
#include "platform/window/developer_overlay.hpp"

#include <imgui.h>
#include <algorithm>
#include <numeric>

namespace kw::window {

void DeveloperOverlay::add_frame(float seconds) {
    milliseconds_[next_] = seconds * 1000.0f;
    // Wraps from 239 to 0, which leaves next_ at the oldest entry, the one to be overwritten next.
    next_ = (next_ + 1) % kFrames;
}

void DeveloperOverlay::draw(const SceneStats& scene, int ui_draw_calls, const FrameView& view,
                            bool debug_drawing) const {
    if (!shown_)
        return;
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.75f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                   ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;
    if (!ImGui::Begin("Developer", nullptr, flags)) {
        // ImGui wants an End for every Begin, even when Begin returns false.
        ImGui::End();
        return;
    }
    const float mean = std::accumulate(milliseconds_.begin(), milliseconds_.end(), 0.0f) / kFrames;
    const float worst = *std::max_element(milliseconds_.begin(), milliseconds_.end());
    ImGui::Text("frame %.2f ms (%.0f fps), worst %.2f ms", mean,
                mean > 0.0f ? 1000.0f / mean : 0.0f, worst);
    // Starting the plot at next_ puts the oldest frame at the left and the newest at the right.
    // The scale reaches at least 33.4 ms, so a steady 16.7 ms stays at half height, and a worst
    // frame of 50 ms stretches it to 50.
    ImGui::PlotLines("##frames", milliseconds_.data(), static_cast<int>(kFrames),
                     static_cast<int>(next_), nullptr, 0.0f, std::max(33.4f, worst),
                     ImVec2(320, 70));
    ImGui::Text("draw calls: %d scene + %d UI", scene.draw_calls, ui_draw_calls);
    ImGui::Text("shapes: %d", scene.shapes);
    ImGui::Text("soldiers: %d", view.soldiers);
    ImGui::Text("debug drawing (F4): %s", debug_drawing ? "on" : "off");
    ImGui::End();
}

}  // namespace kw::window
