/*
 * Runs the whole program headless on a firing range scene and reads the outcome from its printed
 * summary. The player must die within the minute, and a second run with the same seed must print
 * the same summary.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "app/program.hpp"

namespace kw::app {
namespace {

std::string summary_of(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(run_program(args, out, err), 0) << err.str();
    const std::string text = out.str();
    // The last occurrence is taken, so earlier output does not matter. Output without a summary
    // gives an empty string.
    const auto at = text.rfind("Summary:");
    return at == std::string::npos ? std::string() : text.substr(at);
}

// Hostile soldiers on an open range find the player standing there and kill him.
TEST(FiringRange, SoldiersKillAPlayerInTheOpenWithinAMinuteTheSameWayForASeed) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "kw_firing_range";
    std::filesystem::create_directories(dir);
    const std::vector<std::string> args = {
        "--headless", "--scene", std::string(KESTREL_FIXTURE_DIR) + "/soldiers/FiringRange.json",
        "--seconds",  "60",      "--seed",
        "7",          "--save",  (dir / "progress.db").string()};
    const std::string first = summary_of(args);
    std::smatch died;
    // The bracketed group holds the time alone, so "player dead at 23.4" gives 23.4. The match
    // points into the summary string, which must outlive it.
    ASSERT_TRUE(std::regex_search(first, died, std::regex(R"(player dead at ([0-9.]+))"))) << first;
    EXPECT_LT(std::stod(died[1]), 60.0);
    EXPECT_EQ(summary_of(args), first);
}

}  // namespace
}  // namespace kw::app
