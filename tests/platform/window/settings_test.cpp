#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/window/settings.hpp"

namespace kw::window::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kw_settings_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        file = dir / "kestrelwatch" / "settings.json";
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::vector<fs::path> set_aside() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(file.parent_path())) {
            if (e.path().filename().string().starts_with("settings.json.corrupt-"))
                out.push_back(e.path());
        }
        return out;
    }
    fs::path dir;
    fs::path file;
};

TEST_F(SettingsFile, AMissingFileGivesTheDefaultsAndSavedSettingsReadBack) {
    std::string note;
    EXPECT_EQ(load_settings(file, note), Settings{});
    EXPECT_EQ(note, "");
    Settings s;
    s.mouse_sensitivity = 2.5f;
    s.invert_y = true;
    s.field_of_view = 75.0f;
    s.master_volume = 0.25f;
    s.effects_volume = 0.5f;
    s.interface_volume = 0.75f;
    s.fullscreen = true;
    s.resolution = {1920, 1080};
    s.vsync = false;
    s.frame_cap = 0;
    s.quality = GraphicsQuality::Low;
    s.learned_controls = {"aim", "move"};
    ASSERT_EQ(save_settings(file, s), "");  // creates the folder
    EXPECT_EQ(load_settings(file, note), s);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(SettingsFile, ValuesOutsideTheirRangeAreHeldWithinIt) {
    write(R"({"mouse_sensitivity": 99, "field_of_view": 10, "master_volume": -1,
              "effects_volume": 2, "interface_volume": -0.5,
              "resolution": [123, 45], "quality": "ultra", "future_key": "kept quiet",
              "learned_controls": ["switch", "move", "switch"]})");
    std::string note;
    const Settings s = load_settings(file, note);
    EXPECT_EQ(s.mouse_sensitivity, 5.0f);
    EXPECT_EQ(s.field_of_view, 50.0f);
    EXPECT_EQ(s.master_volume, 0.0f);
    EXPECT_EQ(s.effects_volume, 1.0f);
    EXPECT_EQ(s.interface_volume, 0.0f);
    EXPECT_EQ(s.resolution, glm::ivec2(1280, 720));  // smaller than a window may be
    EXPECT_EQ(s.quality, GraphicsQuality::High);     // not a quality
    EXPECT_EQ(s.learned_controls, (std::vector<std::string>{"move", "switch"}));
    EXPECT_EQ(note, "");
}

TEST_F(SettingsFile, AWindowSizeThePlayerDraggedToIsKept) {
    write(R"({"resolution": [1003, 641]})");
    std::string note;
    EXPECT_EQ(load_settings(file, note).resolution, glm::ivec2(1003, 641));
}

TEST_F(SettingsFile, AFrameCapIsHeldToTheNearestOneTheOptionsOffer) {
    struct Case {
        const char* value;
        int cap;
    };
    for (const Case c : {Case{"0", 0}, Case{"30", 30}, Case{"75", 60}, Case{"100", 120},
                         Case{"140", 144}, Case{"100000", 144}, Case{"-5", 30},
                         Case{"-9223372036854775808", 30}, Case{"18446744073709551615", 144}}) {
        write(std::string(R"({"frame_cap": )") + c.value + "}");
        std::string note;
        EXPECT_EQ(load_settings(file, note).frame_cap, c.cap) << c.value;
        EXPECT_EQ(note, "") << c.value;
    }
}

TEST_F(SettingsFile, ADamagedFileIsSetAsideAndTheDefaultsAreUsed) {
    const char* damaged[] = {"{\"invert_y\": tru",
                             "[1, 2]",
                             "{\"invert_y\": \"yes\"}",
                             "{\"resolution\": [1920]}",
                             "{\"master_volume\": null}",
                             "{\"frame_cap\": 60.5}",
                             "{\"vsync\": 1}",
                             "{\"quality\": 0}",
                             "{\"learned_controls\": \"move\"}",
                             "{\"learned_controls\": [1]}"};
    for (const char* text : damaged) {
        fs::remove_all(dir);
        write(text);
        std::string note;
        EXPECT_EQ(load_settings(file, note), Settings{}) << text;
        EXPECT_THAT(note, HasSubstr("is damaged")) << text;
        EXPECT_FALSE(fs::exists(file)) << text;
        const auto kept = set_aside();
        ASSERT_EQ(kept.size(), 1u) << text;
        std::ifstream in(kept.front());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
        EXPECT_THAT(note, HasSubstr(kept.front().filename().string())) << text;
    }
}

}  // namespace
}  // namespace kw::window::testing
