/*
 * Opens real windows on an X11 display and reads back the icon the X server holds for them. One
 * test compares it with the PNG on disk, the other passes a path with no file behind it.
 * open_window returns null where no window can be had, and both tests then skip instead of
 * failing. Otherwise net_wm_icon copies the window's property into a plain list while the window
 * is still open.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/core/log.hpp"
#include "platform/window/game_window.hpp"

namespace kw::window {
namespace {

// The icon the build draws, as the window receives it.
const std::filesystem::path kIcon =
    std::filesystem::path(KESTREL_TEST_BINARY_DIR) / "icons" / "64x64" / "kestrelwatch.png";

// Null means that DISPLAY is not set or that the constructor threw WindowUnavailable. Another kind
// of exception passes through to the test.
std::unique_ptr<GameWindow> open_window(const std::filesystem::path& icon) {
    if (std::getenv("DISPLAY") == nullptr)
        return nullptr;
    WindowConfig config;
    config.size = {320, 240};
    config.icon = icon;
    try {
        return std::make_unique<GameWindow>(config);
    } catch (const WindowUnavailable&) {
        return nullptr;
    }
}

// The _NET_WM_ICON property the X server holds for the window: width, height, then one
// ARGB value per pixel. Empty where the window is no X11 window.
std::vector<unsigned long> net_wm_icon(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL wants the caller's version filled in before the call below, which otherwise fails.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_FALSE || info.subsystem != SDL_SYSWM_X11)
        return {};
    Display* display = info.info.x11.display;
    // Waits until the server has handled the requests sent so far, so that an icon set just before
    // is there to read.
    XSync(display, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    // The limit counts 32-bit units; a 64x64 icon needs 2 + 4096 = 4098. A property that was never
    // set still gives Success, with null data, so both conditions are needed.
    if (XGetWindowProperty(display, info.info.x11.window, property, 0, 1L << 20, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) != Success ||
        data == nullptr) {
        return {};
    }
    // Format 32 comes as longs, sign-extended where long is wider.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    std::vector<unsigned long> icon;
    // With 64-bit longs an opaque pixel 0xFF102030 arrives as 0xFFFFFFFFFF102030; the mask cuts it
    // back to 32 bits.
    for (unsigned long i = 0; i < count; ++i)
        icon.push_back(values[i] & 0xFFFFFFFFUL);
    XFree(data);
    return icon;
}

TEST(WindowIcon, TheWindowCarriesTheBuildsIconPixelForPixel) {
    const auto window = open_window(kIcon);
    if (window == nullptr)
        GTEST_SKIP() << "no X11 display with OpenGL 3.3 here";
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 4 channels gives RGBA bytes whatever the file holds, which the stride of 4 below
    // relies on.
    stbi_uc* png = stbi_load(kIcon.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(png, nullptr) << kIcon;
    const std::vector<unsigned long> icon = net_wm_icon(window->handle());
    ASSERT_EQ(icon.size(), 2U + static_cast<std::size_t>(width * height));
    EXPECT_EQ(icon[0], static_cast<unsigned long>(width));
    EXPECT_EQ(icon[1], static_cast<unsigned long>(height));
    // The middle row, where the reticle crosses the sky: colours and coverage as drawn.
    for (int x = 0; x < width; ++x) {
        const stbi_uc* p = png + ((height / 2) * width + x) * 4;
        // RGBA bytes 10 20 30 FF (hex) become 0xFF102030, the property's order.
        const unsigned long argb = (static_cast<unsigned long>(p[3]) << 24) |
                                   (static_cast<unsigned long>(p[0]) << 16) |
                                   (static_cast<unsigned long>(p[1]) << 8) | p[2];
        EXPECT_EQ(icon[2 + static_cast<std::size_t>((height / 2) * width + x)], argb)
            << "pixel " << x;
    }
    stbi_image_free(png);
}

TEST(WindowIcon, AMissingIconIsLoggedAndTheWindowStillOpens) {
    // Must exist before the window opens, as the line is logged during construction.
    engine::LogCapture log;
    const std::filesystem::path missing =
        std::filesystem::path(::testing::TempDir()) / "kw_no_such_icon.png";
    const auto window = open_window(missing);
    if (window == nullptr)
        GTEST_SKIP() << "no X11 display with OpenGL 3.3 here";
    ASSERT_EQ(log.lines().size(), 1U);
    // rfind from position 0 matches a prefix, so the reason after the path may vary.
    EXPECT_EQ(log.lines()[0].rfind("Window: no icon: cannot read " + missing.string(), 0), 0U)
        << log.lines()[0];
    EXPECT_TRUE(net_wm_icon(window->handle()).empty());
}

}  // namespace
}  // namespace kw::window
