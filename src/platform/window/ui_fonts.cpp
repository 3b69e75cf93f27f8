/*
 * Loads two font faces at four pixel sizes into ImGui's atlas and answers size requests from those
 * fixed sets. The constructor fills both arrays in the order of the size table, and pick relies on
 * that order being ascending. An ImGui context must be current before construction.
 */
#include "platform/window/ui_fonts.hpp"

#include <imgui.h>
#include <stdexcept>

namespace kw::window {
namespace {

constexpr float kPixelSizes[] = {16.0f, 28.0f, 44.0f, 72.0f};

}  // namespace

std::filesystem::path UiFonts::default_folder() {
    return "/usr/share/fonts/truetype/dejavu";
}

UiFonts::UiFonts(const std::filesystem::path& folder) {
    ImGuiIO& io = ImGui::GetIO();
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        if (!std::filesystem::exists(folder / name)) {
            throw std::runtime_error("font " + (folder / name).string() +
                                     " is missing (install fonts-dejavu-core)");
        }
    }
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 2;
    for (int i = 0; i < kSizes; ++i) {
        regular_[i] = io.Fonts->AddFontFromFileTTF((folder / "DejaVuSans.ttf").c_str(),
                                                   kPixelSizes[i], &config);
        bold_[i] = io.Fonts->AddFontFromFileTTF((folder / "DejaVuSans-Bold.ttf").c_str(),
                                                kPixelSizes[i], &config);
        if (regular_[i] == nullptr || bold_[i] == nullptr)
            throw std::runtime_error("font " + folder.string() + "/DejaVuSans*.ttf is unreadable");
    }
    io.FontDefault = regular_[0];
}

ImFont* UiFonts::pick(float pixels, bool bold) const {
    ImFont* const* set = bold ? bold_ : regular_;
    for (int i = 0; i < kSizes; ++i) {
        // The 5% slack lets a font slightly smaller than the request serve: 29 px needs at least
        // 27.55, so 28 is taken, while 30 px needs 28.5 and moves up to 44.
        if (kPixelSizes[i] >= pixels * 0.95f)
            return set[i];
    }
    return set[kSizes - 1];
}

}  // namespace kw::window
