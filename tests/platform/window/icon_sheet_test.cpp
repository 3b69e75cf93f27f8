/*
 * Loads icon sheets, each a PNG with a JSON index of the same name beside it, and checks the names
 * found or the error thrown. Making the texture needs an OpenGL context, so each test opens a
 * window first and skips itself where there is none.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/window/game_window.hpp"
#include "platform/window/icon_sheet.hpp"

namespace kw::window {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The sheet the build draws into the checkout's assets.
const fs::path kSheet =
    fs::path(KESTREL_FIXTURE_DIR) / ".." / ".." / "assets" / "icons" / "interface.png";

// An OpenGL context to make textures in; null where no window can open.
std::unique_ptr<GameWindow> open_window() {
    // Without an X display no window is tried. Only WindowUnavailable becomes null; another
    // exception still fails the test.
    if (std::getenv("DISPLAY") == nullptr)
        return nullptr;
    WindowConfig config;
    config.size = {320, 240};
    try {
        return std::make_unique<GameWindow>(config);
    } catch (const WindowUnavailable&) {
        return nullptr;
    }
}

TEST(IconSheet, TheBuildsSheetNamesItsIconsAndDrawsNoOtherName) {
    // Declared before the sheet, so the context is still there when the sheet is destroyed.
    const auto window = open_window();
    if (!window)
        GTEST_SKIP() << "no window here; run under xvfb-run";
    const IconSheet sheet(kSheet);
    for (const char* name :
         {"cash", "gold", "medic", "sound_on", "sound_off", "settings", "lock", "star"})
        EXPECT_TRUE(sheet.has(name)) << name;
    EXPECT_FALSE(sheet.has("nothing"));
    EXPECT_FALSE(IconSheet().has("cash"));
}

// A sheet or index that cannot serve is refused with what is wrong, never half read.
TEST(IconSheet, ABrokenSheetOrIndexSaysWhatIsWrongWithIt) {
    const auto window = open_window();
    if (!window)
        GTEST_SKIP() << "no window here; run under xvfb-run";
    const fs::path dir = fs::path(::testing::TempDir()) / "kw_icon_sheet";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A 64 x 64 picture: room for four cells of 32.
    const std::vector<unsigned char> pixels(64 * 64 * 4, 255);
    // Writes the PNG alone, which is just what the "no_index" case needs.
    const auto picture = [&](const char* name) {
        const fs::path file = dir / (std::string(name) + ".png");
        stbi_write_png(file.c_str(), 64, 64, 4, pixels.data(), 64 * 4);
        return file;
    };
    const auto sheet = [&](const char* name, const char* index) {
        const fs::path file = picture(name);
        fs::path json = file;
        json.replace_extension(".json");
        // The temporary stream closes at the end of this statement, so the index is complete on
        // disk before a sheet reads it.
        std::ofstream(json) << index;
        return file;
    };
    // The files are written while this array is filled, so each case needs its own name. For the
    // size cases, five icons in 2 columns take 3 rows, 96 pixels of the 64 there are, and 3
    // columns are 96 wide even for one icon.
    const struct {
        fs::path file;
        const char* message;
    } cases[] = {
        {dir / "missing.png", "cannot read"},
        {picture("no_index"), "no_index.json"},
        {sheet("not_json", "{\"cell\": "), "not a JSON object"},
        {sheet("no_cell", R"({"columns": 2, "icons": ["a"]})"), "\"cell\" is not a whole number"},
        {sheet("zero_cell", R"({"cell": 0, "columns": 2, "icons": ["a"]})"),
         "\"cell\" is not a whole number"},
        {sheet("names", R"({"cell": 32, "columns": 2, "icons": ["a", 3]})"),
         "\"icons\" is not a list of names"},
        {sheet("too_many", R"({"cell": 32, "columns": 2, "icons": ["a", "b", "c", "d", "e"]})"),
         "too small for the 5 icons"},
        {sheet("too_wide", R"({"cell": 32, "columns": 3, "icons": ["a"]})"), "too small"},
    };
    for (const auto& c : cases) {
        try {
            const IconSheet s(c.file);
            // Reached only if the constructor did not throw; the loop then goes on to the
            // remaining cases.
            ADD_FAILURE() << "read " << c.file;
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.file;
        }
    }
    // The counterpart to the refusals: three icons fit the 2 x 2 cells, with "c" in the second
    // row.
    const IconSheet fits(sheet("fits", R"({"cell": 32, "columns": 2, "icons": ["a", "b", "c"]})"));
    EXPECT_TRUE(fits.has("c"));
}

}  // namespace
}  // namespace kw::window
