/*
 * Checks how settings survive a trip through a JSON file and what loading makes of input that is
 * missing, out of range or damaged. Tests write raw JSON into the fixture's folder or call
 * save_settings, then compare what load_settings returns with the notes it appends. A number out
 * of range is replaced by an allowed one, a bad binding costs only that binding, and a wrong type
 * in another known key gives the defaults and moves the file aside. One test needs no file and
 * checks the list of window sizes offered.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/window/settings.hpp"

namespace kw::window::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests of this fixture can run side by side in separate
        // processes without sharing files.
        dir = fs::temp_directory_path() /
              ("kw_settings_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was killed before TearDown can leave files behind, and the first test relies
        // on there being none. The folder is not created again here, so saving has to do that
        // itself.
        fs::remove_all(dir);
        file = dir / "kestrelwatch" / "settings.json";
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& text) {
        // An ofstream does not create folders. The stream below is a temporary, so the text is
        // flushed and the file closed before the caller loads it.
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Finds the copies of damaged files by their name prefix. The settings folder must exist,
    // because directory_iterator throws on a missing one.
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
    std::vector<std::string> notes;
    EXPECT_EQ(load_settings(file, notes), Settings{});
    EXPECT_THAT(notes, IsEmpty());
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
    // Already alphabetical and without repeats, the form in which the next test gets its names
    // back; otherwise the comparison after loading could fail.
    s.learned_controls = {"aim", "move"};
    s.pad_look_sensitivity = 2.0f;
    s.pad_dead_zone = 0.3f;
    s.bindings.set(engine::Action::Fire, {engine::Control::of(engine::Key::K),
                                          engine::Control::of(engine::MouseButton::Back)});
    s.bindings.set(engine::Action::Jump, {});  // unbound stays unbound
    // An empty string means success. The assertion stops the test here, since loading after a
    // failed save would only produce a confusing second failure.
    ASSERT_EQ(save_settings(file, s), "");     // creates the folder
    EXPECT_EQ(load_settings(file, notes), s);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(SettingsFile, ValuesOutsideTheirRangeAreHeldWithinIt) {
    write(R"({"mouse_sensitivity": 99, "field_of_view": 10, "master_volume": -1,
              "effects_volume": 2, "interface_volume": -0.5,
              "resolution": [123, 45], "quality": "ultra", "future_key": "kept quiet",
              "learned_controls": ["switch", "move", "switch"]})");
    std::vector<std::string> notes;
    const Settings s = load_settings(file, notes);
    // Numbers go to the nearest bound: 99 comes down to 5, a field of view of 10 goes up to 50,
    // and volumes end at 0 or 1.
    EXPECT_EQ(s.mouse_sensitivity, 5.0f);
    EXPECT_EQ(s.field_of_view, 50.0f);
    EXPECT_EQ(s.master_volume, 0.0f);
    EXPECT_EQ(s.effects_volume, 1.0f);
    EXPECT_EQ(s.interface_volume, 0.0f);
    EXPECT_EQ(s.resolution, glm::ivec2(1280, 720));  // smaller than a window may be
    EXPECT_EQ(s.quality, GraphicsQuality::Medium);   // not a quality
    EXPECT_EQ(s.learned_controls, (std::vector<std::string>{"move", "switch"}));
    // ElementsAre demands exactly one note, so the clamped numbers, the unknown quality, the
    // unknown key and the repeated name must all pass silently.
    EXPECT_THAT(notes, ElementsAre(HasSubstr("resolution 123 x 45 is outside")))
        << "the one value that cannot be held within its range";
}

TEST_F(SettingsFile, AWindowSizeWithinTheBoundsIsKeptAndOneOutsideIsLogged) {
    struct Case {
        const char* value;
        glm::ivec2 size;
        const char* note;  // none: nothing logged
    };
    // Both bounds are inclusive, and one pixel beyond them drops the whole pair: 639 x 480 becomes
    // 1280 x 720, not 640 x 480. A size inside them need not be an offered one, as 1003 x 641
    // shows.
    for (const Case c :
         {Case{"[1003, 641]", {1003, 641}, nullptr}, Case{"[640, 360]", {640, 360}, nullptr},
          Case{"[7680, 4320]", {7680, 4320}, nullptr},
          Case{"[639, 480]",
               {1280, 720},
               "Settings: resolution 639 x 480 is outside 640 x 360 .. 7680 x 4320; using 1280 x "
               "720"},
          Case{"[7681, 4320]", {1280, 720}, "resolution 7681 x 4320 is outside"},
          Case{"[-1, 0]", {1280, 720}, "resolution -1 x 0 is outside"}}) {
        write(std::string(R"({"resolution": )") + c.value + "}");
        std::vector<std::string> notes;
        EXPECT_EQ(load_settings(file, notes).resolution, c.size) << c.value;
        if (c.note == nullptr)
            EXPECT_THAT(notes, IsEmpty()) << c.value;
        else
            EXPECT_THAT(notes, ElementsAre(HasSubstr(c.note))) << c.value;
    }
}

TEST(WindowSizeChoices, AWindowDraggedToAnotherSizeIsListedByItsArea) {
    const std::vector<glm::ivec2>& offered = window_resolutions();
    // A size that is already offered adds nothing, so the list comes back unchanged.
    EXPECT_EQ(window_size_choices({1366, 768}), offered);
    struct Case {
        glm::ivec2 size;
        std::size_t at;
    };
    // Area decides the place, not width: 1500 x 900 is 1,350,000 pixels and goes to index 2, while
    // the narrower 900 x 1600 is 1,440,000 and goes to index 3.
    for (const Case c : {Case{{1003, 641}, 0}, Case{{1500, 900}, 2}, Case{{900, 1600}, 3},
                         Case{{3840, 2160}, offered.size()}}) {
        const auto choices = window_size_choices(c.size);
        // Must stop the test on failure: the last case reads index offered.size(), which exists
        // only if the extra entry was added.
        ASSERT_EQ(choices.size(), offered.size() + 1) << c.size.x;
        EXPECT_EQ(choices[c.at], c.size) << c.size.x;
    }
}

TEST_F(SettingsFile, AFrameCapIsHeldToTheNearestOneTheOptionsOffer) {
    struct Case {
        const char* value;
        int cap;
    };
    // 75 is 15 away from 60 but 45 from 120, so it becomes 60. Zero is kept when written, yet is
    // no candidate for the nearest: -5 gives 30. The last two values are the 64-bit extremes; the
    // largest unsigned one would turn into -1 and give 30 if it were narrowed to a signed type
    // first.
    for (const Case c : {Case{"0", 0}, Case{"30", 30}, Case{"75", 60}, Case{"100", 120},
                         Case{"140", 144}, Case{"100000", 144}, Case{"-5", 30},
                         Case{"-9223372036854775808", 30}, Case{"18446744073709551615", 144}}) {
        write(std::string(R"({"frame_cap": )") + c.value + "}");
        std::vector<std::string> notes;
        EXPECT_EQ(load_settings(file, notes).frame_cap, c.cap) << c.value;
        EXPECT_THAT(notes, IsEmpty()) << c.value;
    }
}

TEST_F(SettingsFile, ADamagedFileIsSetAsideAndTheDefaultsAreUsed) {
    // The first text is not valid JSON, the second is not an object, and the rest give a known key
    // a value of the wrong type or shape. Unlike a number out of range, these are not repaired.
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
        // Removes the copy set aside by the previous case, so that exactly one can be expected
        // below.
        fs::remove_all(dir);
        write(text);
        std::vector<std::string> notes;
        EXPECT_EQ(load_settings(file, notes), Settings{}) << text;
        ASSERT_EQ(notes.size(), 1u) << text;
        const std::string& note = notes.front();
        EXPECT_THAT(note, HasSubstr("is damaged")) << text;
        EXPECT_FALSE(fs::exists(file)) << text;
        const auto kept = set_aside();
        ASSERT_EQ(kept.size(), 1u) << text;
        std::ifstream in(kept.front());
        // The copy must hold the original text unchanged, so nothing the user wrote is lost when
        // the defaults take over.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
        EXPECT_THAT(note, HasSubstr(kept.front().filename().string())) << text;
    }
}

TEST_F(SettingsFile, ABindingThatCannotBeReadKeepsItsDefaultAndNothingElseIsLost) {
    using engine::Action;
    using engine::Control;
    struct Case {
        const char* entry;
        const char* note;
    };
    const Case cases[] = {
        {R"("Reload": "T")", R"(binding "Reload" is damaged (not a list of controls))"},
        {R"("Reload": ["T", 7])", R"(binding "Reload" is damaged (a control that is not a name))"},
        {R"("Reload": ["T", "Mouse9"])",
         R"(binding "Reload" is damaged (unknown control "Mouse9"))"},
        {R"("Teleport": ["T"])", R"(unknown binding "Teleport" ignored)"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        // Valid values surround the bad entry, to show that they survive it. The action name is
        // matched ignoring case too: "fire" sets Action::Fire.
        write(std::string(R"({"invert_y": true, "bindings": {"fire": ["mouseright", "PadA"], )") +
              c.entry + "}}");
        std::vector<std::string> notes;
        const Settings s = load_settings(file, notes);
        EXPECT_THAT(notes, ElementsAre(HasSubstr(c.note))) << c.entry;
        EXPECT_TRUE(s.invert_y) << c.entry;
        // An entry counts as a whole: in ["T", 7] the valid "T" is dropped along with the bad
        // control.
        EXPECT_TRUE(s.bindings.is_default(Action::Reload)) << c.entry;
        // Names are read ignoring case, as the key names are.
        EXPECT_THAT(
            s.bindings.controls(Action::Fire),
            ElementsAre(Control::of(engine::MouseButton::Right), Control::of(engine::PadButton::A)))
            << c.entry;
        EXPECT_TRUE(fs::exists(file)) << "the file is not set aside for one entry";
    }

    fs::remove_all(dir);
    // Here the container itself has the wrong type, which gives one note for all bindings rather
    // than one for each entry.
    write(R"({"bindings": ["Fire"]})");
    std::vector<std::string> notes;
    EXPECT_EQ(load_settings(file, notes), Settings{});
    EXPECT_THAT(notes, ElementsAre(HasSubstr("bindings is not an object")));
}

TEST_F(SettingsFile, OnlyChangedBindingsAreWrittenSoNewDefaultsReachOldFiles) {
    Settings s;
    s.bindings.set(engine::Action::Fire, {engine::Control::of(engine::Key::K)});
    ASSERT_EQ(save_settings(file, s), "");
    std::ifstream in(file);
    // Parses the raw file instead of calling load_settings, which would fill in the defaults and
    // hide whether unchanged bindings had been written as well.
    const auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j.at("bindings"), nlohmann::json::parse(R"({"Fire": ["K"]})"));
}

}  // namespace
}  // namespace kw::window::testing
