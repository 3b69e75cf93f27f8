#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "app/program.hpp"
#include "mission/kill_target.hpp"
#include "state/flags.hpp"

namespace kw::app {
namespace {

using ::testing::HasSubstr;

// The shipped missions played end to end by the bot, headless. A run in the sanitizer build is
// several times slower, so there only the first mission is played, to its end and left alone.
#ifdef KESTREL_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct ProgramRun {
    int code = 0;
    std::string out;
    std::string err;
};

// Each run is a fresh process's: no game flag left from an earlier run in this one.
ProgramRun run(const std::vector<std::string>& args) {
    state::reset_flags();
    std::ostringstream out;
    std::ostringstream err;
    const int code = run_program(args, out, err);
    return {code, out.str(), err.str()};
}

std::string fresh_save(const std::string& name) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("kw_missions_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return (dir / "progress.db").string();
}

double number_after(const std::string& text, const std::string& what) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(what + " ([0-9.]+)")))
        return -1.0;
    return std::stod(m[1]);
}

class Mission : public ::testing::TestWithParam<int> {};

TEST_P(Mission, TheBotCompletesItWithinTenMinutesOfGameTime) {
    const int level = GetParam();
    if (kSanitized && level != 1)
        GTEST_SKIP() << "long runs only in the normal build";
    const std::string level_text = std::to_string(level);
    const ProgramRun r = run({"--headless", "--level", level_text, "--autoplay", "--seed", "1",
                              "--seconds", "600", "--save", fresh_save("bot_" + level_text)});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string summary = r.out.substr(r.out.rfind("Summary:"));
    EXPECT_THAT(summary, HasSubstr("outcome completed"));
    // One bullet may drop two soldiers in a line: at least the mission's kills.
    EXPECT_GE(number_after(summary, "kills"), mission::KillTarget(level));
    EXPECT_LE(number_after(summary, "game seconds"), 600.0);
}

// Nothing completes a mission by itself: left alone, the player is killed or the soldiers
// keep their posts.
TEST_P(Mission, WithoutTheBotItIsNeverCompleted) {
    if (kSanitized && GetParam() != 1)
        GTEST_SKIP() << "long runs only in the normal build";
    const std::string level_text = std::to_string(GetParam());
    const ProgramRun r = run({"--headless", "--level", level_text, "--seconds", "60", "--save",
                              fresh_save("idle_" + level_text)});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, ::testing::Not(HasSubstr("outcome completed")));
}

INSTANTIATE_TEST_SUITE_P(Shipped, Mission, ::testing::Range(1, 21),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "Level" + std::to_string(param.param);
                         });

std::string store_dump(const std::string& save) {
    const ProgramRun dump = run({"store", "dump", "--save", save});
    EXPECT_EQ(dump.code, 0) << dump.err;
    return dump.out;
}

long stored(const std::string& dump, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(dump, m, std::regex("\"" + key + "\": (-?[0-9]+)")))
        return 0;
    return std::stol(m[1]);
}

// The wave mode from the menu, on a save that has every mission done and cash for the medic
// shop: the bot buys kits and holds out past the second wave.
TEST(WaveMode, TheBotReachesTheThirdWave) {
    if (kSanitized)
        GTEST_SKIP() << "long runs only in the normal build";
    const std::string save = fresh_save("waves");
    ASSERT_EQ(run({"store", "set", "levels", "20", "--save", save}).code, 0);
    ASSERT_EQ(run({"store", "set", "TotalScore", "3000", "--save", save}).code, 0);
    const ProgramRun r = run(
        {"--headless", "--autoplay", "--campaign", "--level", "22", "--seed", "1", "--save", save});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_GE(number_after(r.out, "Campaign: wave mode failed, wave"), 3.0) << r.out;
    EXPECT_GE(stored(store_dump(save), "medic"), 0);
}

// The whole game through the menu on one save: twenty missions completed in order, the wave
// mode played, and the store holds the progress and what the kills paid.
TEST(Campaign, TheBotPlaysEveryMissionAndTheWaveModeFromTheMenu) {
    if (kSanitized)
        GTEST_SKIP() << "long runs only in the normal build";
    const std::string save = fresh_save("campaign");
    const ProgramRun r =
        run({"--headless", "--autoplay", "--campaign", "--seed", "1", "--save", save});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Campaign: 20 of 20 missions completed")) << r.out;
    for (int level = 1; level <= 20; ++level) {
        EXPECT_THAT(r.out, HasSubstr("Campaign: level " + std::to_string(level) + " completed"));
    }
    EXPECT_GE(number_after(r.out, "Campaign: wave mode failed, wave"), 3.0);

    const std::string dump = store_dump(save);
    EXPECT_EQ(stored(dump, "levels"), 20);
    // The summary's cash and gold are the store's, as the kills, the achievements and the
    // medic shop left them; every head shot paid a gold, and gold buys nothing on the way.
    const std::string summary = r.out.substr(r.out.rfind("Summary:"));
    EXPECT_EQ(stored(dump, "TotalScore"), static_cast<long>(number_after(summary, "cash")));
    EXPECT_EQ(stored(dump, "TotalGold"), static_cast<long>(number_after(summary, "gold")));
    long head_shots = 0;
    for (auto at = r.out.find("\nHeadShot\n"); at != std::string::npos;
         at = r.out.find("\nHeadShot\n", at + 1))
        ++head_shots;
    EXPECT_GE(head_shots, 20);
    EXPECT_GE(stored(dump, "TotalGold"), head_shots);
}

}  // namespace
}  // namespace kw::app
