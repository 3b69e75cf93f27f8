#pragma once

#include <filesystem>

struct ImFont;

namespace kw::window {

// The TrueType font of the on-screen UI (DejaVu Sans from fonts-dejavu-core), loaded into Dear
// ImGui's atlas at a few pixel sizes; text is drawn from the nearest size at or above the
// wanted one.
class UiFonts {
public:
    // Where the Debian package puts the font.
    static std::filesystem::path default_folder();
    // Loads DejaVuSans.ttf and DejaVuSans-Bold.ttf from `folder` into the current ImGui
    // context's atlas. Throws std::runtime_error naming the file when one is missing.
    explicit UiFonts(const std::filesystem::path& folder);

    ImFont* pick(float pixels, bool bold) const;

private:
    static constexpr int kSizes = 4;
    ImFont* regular_[kSizes] = {};
    ImFont* bold_[kSizes] = {};
};

}  // namespace kw::window
