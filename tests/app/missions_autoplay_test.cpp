#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "app/program.hpp"
#include "mission/kill_target.hpp"

namespace kw::app {
namespace {

using ::testing::HasSubstr;

struct ProgramRun {
    int code = 0;
    std::string out;
    std::string err;
};

ProgramRun run(const std::vector<std::string>& args) {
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

// Nothing completes a mission by itself: left alone, the player is killed or the soldiers
// keep their posts.
TEST_P(Mission, WithoutTheBotItIsNeverCompleted) {
    const std::string level_text = std::to_string(GetParam());
    const ProgramRun r = run({"--headless", "--level", level_text, "--seconds", "120", "--save",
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
    const std::string save = fresh_save("waves");
    ASSERT_EQ(run({"store", "set", "levels", "20", "--save", save}).code, 0);
    ASSERT_EQ(run({"store", "set", "TotalScore", "3000", "--save", save}).code, 0);
    const ProgramRun r = run(
        {"--headless", "--autoplay", "--campaign", "--level", "22", "--seed", "1", "--save", save});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_GE(number_after(r.out, "Campaign: wave mode failed, wave"), 3.0) << r.out;
    EXPECT_GE(stored(store_dump(save), "medic"), 0);
}

}  // namespace
}  // namespace kw::app
