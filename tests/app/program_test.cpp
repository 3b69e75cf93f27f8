/*
 * Runs the program as its command line would and checks the exit code, standard output and
 * standard error together. Most tests call run_program in this process through run, on a save in a
 * directory made anew for the test; the comparison of thread counts starts the built program
 * instead. Exit code 2 stands for a bad command line or scene, 1 for a save that is held or
 * locked. Some tests open the store or its lock themselves, to play the part of another program
 * using the same file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sqlite3.h>

#include "app/headless.hpp"
#include "app/program.hpp"
#include "app/run_report.hpp"
#include "platform/engine/store/instance_lock.hpp"
#include "platform/engine/store/progress_store.hpp"
#include "platform/engine/store/store_system.hpp"

namespace kw::app {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Runs in this process, so whatever state the program keeps in the process is still there for a
// later call. Only the two streams are new for each run.
Outcome run(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = run_program(args, out, err);
    return {code, out.str(), err.str()};
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        // For a test with parameters, name() ends in a slash and the parameter's index, so its
        // directory is nested one deeper: ".../0", ".../1". That keeps the cases apart and is why
        // the whole path is created, not just its last part.
        dir = std::filesystem::path(::testing::TempDir()) /
              ("kw_program_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run of the tests left under the same name; an old progress.db
        // would change the sums and dumps expected below.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        save = (dir / "progress.db").string();
    }
    std::filesystem::path dir;
    std::string save;
};

TEST_F(Program, HelpPrintsTheUsageAndSucceeds) {
    const Outcome r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_THAT(r.out, StartsWith("Usage:"));
    EXPECT_EQ(r.err, "");
}

// One refused command line, and a part of the message that must tell the user what is wrong with
// it.
struct BadLine {
    std::vector<std::string> args;
    const char* complaint;
};

// Program is already a test fixture, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class BadCommandLines : public Program, public ::testing::WithParamInterface<BadLine> {};

TEST_P(BadCommandLines, PrintTheUsageToStandardErrorAndExitWithTwo) {
    const Outcome r = run(GetParam().args);
    EXPECT_EQ(r.code, 2);
    EXPECT_THAT(r.err, HasSubstr(GetParam().complaint));
    EXPECT_THAT(r.err, HasSubstr("Usage:"));
    EXPECT_EQ(r.out, "");
}

// The numbers cover two kinds of excess: 1e300 is a valid double but far too long a run, while
// 1e309 does not even fit a double. The UTF-8 cases are a byte that cannot occur (FF), a sequence
// cut short (C3), an overlong form (C0 AF), half of a surrogate pair (ED A0 80) and a code point
// above U+10FFFF (F4 90 80 80). The date 2024-02-30 has the right form but no such day exists,
// even in a leap year.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLines,
    ::testing::Values(BadLine{{"--bogus"}, "unknown option '--bogus'"},
                      BadLine{{"--headless", "--frames"}, "--frames: missing value"},
                      BadLine{{"--headless", "--frames", "ten"}, "expected a count"},
                      BadLine{{"--headless", "--seed", "-3"}, "--seed"},
                      BadLine{{"--headless", "--threads", "0"}, "--threads: expected 1 to 8"},
                      BadLine{{"--headless", "--threads", "9"}, "--threads: expected 1 to 8"},
                      BadLine{{"--headless", "--threads", "two"}, "--threads: expected 1 to 8"},
                      BadLine{{"--headless", "--frames", "1", "--seconds", "1"}, "exclude"},
                      BadLine{{"--headless", "--ads", "half"}, "--ads: expected fill"},
                      BadLine{{"--headless", "--ads", "primary=fill,third=skip"}, "--ads"},
                      BadLine{{"--headless", "--ads", "second=skip,"}, "--ads"},
                      BadLine{{"store"}, "expected 'dump' or 'set'"},
                      BadLine{{"store", "set", "cash"}, "expected KEY and VALUE"},
                      BadLine{{"store", "set", "cash", "1.5"}, "must be an integer"},
                      BadLine{{"store", "dump", "--save"}, "--save: missing value"},
                      BadLine{{"--headless", "--seconds", "1e300"}, "--seconds: expected seconds"},
                      BadLine{{"--headless", "--seconds", "1e309"}, "--seconds: expected seconds"},
                      BadLine{{"--headless", "--frames", "60000001"}, "--frames: expected a count"},
                      BadLine{{"--headless", "--press", "A@1e300"}, "--press: expected"},
                      BadLine{{"--headless", "--save", ""}, "--save: the path is empty"},
                      BadLine{{"store", "dump", "--save", ""}, "--save: the path is empty"},
                      BadLine{{"store", "set", "\xFF", "1"}, "not valid UTF-8"},
                      BadLine{{"store", "set", "cash\xC3", "1"}, "not valid UTF-8"},
                      BadLine{{"store", "set", "\xC0\xAF", "1"}, "not valid UTF-8"},
                      BadLine{{"store", "set", "\xED\xA0\x80", "1"}, "not valid UTF-8"},
                      BadLine{{"store", "set", "\xF4\x90\x80\x80", "1"}, "not valid UTF-8"},
                      BadLine{{"--size", "1280"}, "expected WIDTHxHEIGHT"},
                      BadLine{{"--size", "100x100"}, "expected WIDTHxHEIGHT"},
                      BadLine{{"--click", "640@1"}, "expected X,Y@SECONDS"},
                      BadLine{{"--click", "-5,3@1"}, "expected X,Y@SECONDS"},
                      BadLine{{"--hold", "Banana@1"}, "'Banana' is neither a key"},
                      BadLine{{"--hold", "MouseRight"}, "expected NAME@SECONDS"},
                      BadLine{{"--headless", "--campaign"}, "--campaign needs --autoplay"},
                      BadLine{{"--headless", "--autoplay-skill", "expert"},
                              "--autoplay-skill needs --autoplay"},
                      BadLine{{"--headless", "--autoplay", "--autoplay-skill", "pro"},
                              "expected novice, average or expert, got 'pro'"},
                      BadLine{{"--headless", "--autoplay", "--campaign", "--scene", "UIScene"},
                              "--campaign starts on the menu"},
                      BadLine{{"--headless", "--autoplay", "--campaign", "--level", "21"},
                              "expected a level to start from"},
                      BadLine{{"--headless", "--screenshot", "a.png"}, "need the window"},
                      BadLine{{"--level", "1", "--narrate"}, "--narrate tells a headless run"},
                      BadLine{{"--rewards-date", "2024-02-30"}, "--rewards-date: expected a date"},
                      BadLine{{"--rewards-date", "0000-01-01"}, "from 1970 to 2200"},
                      BadLine{{"--rewards-date", "0001-01-01"}, "from 1970 to 2200"},
                      BadLine{{"--rewards-date", "1969-12-31"}, "from 1970 to 2200"},
                      BadLine{{"--rewards-date", "2201-01-01"}, "from 1970 to 2200"},
                      BadLine{{"--rewards-date", "9999-12-31"}, "from 1970 to 2200"}));

TEST_F(Program, VersionPrintsTheProgramAndItsVersion) {
    const Outcome r = run({"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_THAT(r.out, ::testing::MatchesRegex("kestrelwatch [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

// The parent directory is missing too, so a dump that opened the store for writing would show up
// as a new "nested" directory.
TEST_F(Program, StoreDumpOfAMissingStorePrintsAnEmptyObjectAndCreatesNothing) {
    const std::string missing = (dir / "nested" / "none.db").string();
    const Outcome r = run({"store", "dump", "--save", missing});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "{}\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "nested"));
}

TEST_F(Program, StoreSetWritesIntegersAndDumpPrintsEveryTypeSortedByKey) {
    ASSERT_EQ(run({"store", "set", "TotalScore", "1500", "--save", save}).code, 0);
    {
        // The command line sets integers only, so the float and the string are written through the
        // store itself. The block closes it before the next command opens the same file.
        engine::ProgressStore store(save);
        store.set_float("volume", 0.5);
        store.set_string("name", "kestrel");
    }
    ASSERT_EQ(run({"store", "set", "levels", "-2", "--save", save}).code, 0);
    const Outcome r = run({"store", "dump", "--save", save});
    EXPECT_EQ(r.code, 0);
    // Sorted by the bytes of the key, not in the order written: the capital T puts "TotalScore"
    // ahead of "levels".
    EXPECT_EQ(r.out,
              "{\n  \"TotalScore\": 1500,\n  \"levels\": -2,\n  \"name\": \"kestrel\",\n"
              "  \"volume\": 0.5\n}\n");
}

TEST_F(Program, HeadlessRunPrintsTheLogAndASummary) {
    const Outcome r = run({"--headless", "--scene", "Demo", "--seconds", "2", "--save", save});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Tower lamp blink 1\n"));
    // A headless run advances 60 frames for a second of game time, hence 120 frames for 2 s. The
    // seed is 1 when none is given.
    EXPECT_THAT(r.out, HasSubstr("Summary: scene Demo, frames 120, game seconds 2.00, seed 1"));
}

// What one case presses, as PATH@SECONDS, with the end of the summary line and the log text it
// must lead to.
struct MissionRun {
    std::vector<std::string> presses;
    const char* summary_tail;
    const char* log_line;
};

class MissionRuns : public Program, public ::testing::WithParamInterface<MissionRun> {};

// Game time shows what the presses did: it stands still while the pause panel is up.
TEST_P(MissionRuns, TheLevelSetsUpTheMissionAndPressesWorkItsButtons) {
    // Three seconds are 180 frames in all the cases. Frames go on being counted during a pause, so
    // only the game seconds in summary_tail tell the cases apart.
    std::vector<std::string> args = {"--headless", "--level", "1", "--seconds",
                                     "3",          "--save",  save};
    for (const auto& p : GetParam().presses) {
        args.push_back("--press");
        args.push_back(p);
    }
    const Outcome r = run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out,
                HasSubstr(std::string("Summary: scene Mission1, level 1, outcome playing, kills 0, "
                                      "cash 0, gold 0, health 100, frames 180, ") +
                          GetParam().summary_tail));
    EXPECT_THAT(r.out, HasSubstr(GetParam().log_line));
}

// A press at 1 s takes effect after frame 61: 61 / 60 gives 1.02 s when the game then stays
// paused. With Resume due at the same time one frame is lost, and 179 / 60 gives 2.98. In the last
// case IntsPanel has not been closed, so Pause is not active, the press is only logged and time
// runs on to 3.00.
INSTANTIATE_TEST_SUITE_P(
    Table, MissionRuns,
    ::testing::Values(MissionRun{{}, "game seconds 3.00", ""},
                      MissionRun{{"Canvas/IntsPanel/Close@0.5", "Canvas/Controls/Pause@1"},
                                 "game seconds 1.02",
                                 ""},
                      MissionRun{{"Canvas/IntsPanel/Close@0.5", "Canvas/Controls/Pause@1",
                                  "Canvas/PausePanel/Resume@1"},
                                 "game seconds 2.98",
                                 ""},
                      MissionRun{{"Canvas/Controls/Pause@1"},
                                 "game seconds 3.00",
                                 "Button Canvas/Controls/Pause is not active"}));

TEST_F(Program, TheWaveModeEndsWithTheHuntersKillingAPlayerWhoDoesNothing) {
    for (const char* seed : {"1", "2", "3"}) {
        SCOPED_TRACE(seed);
        // A save for each seed, so that no run starts from what the one before it stored.
        const std::string own_save = (dir / (std::string("seed") + seed + ".db")).string();
        const Outcome r = run({"--headless", "--level", "22", "--seconds", "120", "--seed", seed,
                               "--save", own_save});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_THAT(r.out, HasSubstr("counter_loop_Enemy4\n"));
        // The failure panel stops time long before the 120 s are up.
        EXPECT_THAT(r.out, HasSubstr("Summary: scene Mission1, level 22, outcome failed, kills 0, "
                                     "cash 0, gold 0, wave 1, health 0, frames 7200, "
                                     "game seconds "));
        EXPECT_THAT(r.out, ::testing::Not(HasSubstr("game seconds 120")));
    }
}

// The program's whole standard output for the arguments, run as a process of its own: the
// service stand-ins keep state of the process (reported achievements, loaded ads) that a
// second run in this one would see.
std::string output_of_process(const std::string& args) {
    // Standard error is dropped, so the text returned is standard output alone.
    const std::string command =
        std::string(KESTREL_TEST_BINARY_DIR) + "/kestrelwatch " + args + " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    // The bytes read are not closed by a zero, so exactly n of them are appended. A read of 0
    // means the program has closed its output.
    char buffer[4096];
    for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    // Waits for the program to end and gives its status, so a run that fails is reported here even
    // if its output looks right.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}

// The bot in the wave mode for a minute of game time, the hunters' crowd, their sight casts and
// the sight lines split over the query threads: the whole output is the same on one, two and eight
// threads.
TEST_F(Program, ASeededWaveRunPlaysTheSameOnAnyNumberOfThreads) {
    std::string first;
    for (const std::string threads : {"1", "2", "8"}) {
        SCOPED_TRACE(threads);
        // Separate directories: with a shared save the second run would begin with the first one's
        // progress, and the outputs could differ for that reason alone.
        const auto own = dir / ("threads" + threads);
        std::filesystem::create_directories(own);
        const std::string out =
            output_of_process("--headless --level 22 --autoplay --seconds 60 --seed 3 --threads " +
                              threads + " --save " + (own / "progress.db").string());
        // The first run sets the text the others must equal. Equal but empty outputs would pass
        // the loop, which is why the summary is looked for after it.
        if (first.empty())
            first = out;
        else
            EXPECT_EQ(out, first);
    }
    EXPECT_THAT(first, HasSubstr("Summary: scene Mission1, level 22"));
}

TEST_F(Program, AnUnknownLevelLeavesTheMissionInItsBriefingWithOneLine) {
    // The exit code stays 0: a level without objectives is told in the log and does not end the
    // run.
    const Outcome r = run({"--headless", "--level", "0", "--frames", "10", "--save", save});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("GameManager: no objective group for level 0\n"));
}

TEST_F(Program, HeadlessRunOfABadSceneExitsWithTwoAndOneLine) {
    const auto bad = dir / "broken.json";
    { std::ofstream(bad) << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})"; }
    // The stream above was a temporary, closed at the end of its statement, so the scene is
    // complete on disk before the program reads it.
    const Outcome r = run({"--headless", "--scene", bad.string(), "--frames", "5", "--save", save});
    EXPECT_EQ(r.code, 2);
    // The message leads from the outside in: the file, the object, the component, then what is
    // wrong.
    EXPECT_EQ(r.err, bad.string() + ": A: Nope: unknown component type\n");
}

// A curve key beyond a float is refused as every other number beyond its field is.
TEST_F(Program, AnAnimationCurveKeyBeyondAFloatExitsWithTwoAndOneLineNamingIt) {
    // Both numbers are valid doubles. A float ends near 3.4e38, so 1e308 as the first number of a
    // key and -1e39 as the second are each out of range, one case for either place.
    for (const char* key : {"[1e308, 0]", "[1, -1e39]"}) {
        const auto scene = dir / "curve.json";
        std::ofstream(scene, std::ios::trunc)
            << R"({"objects": [{"name": "Guard", "components": [{"type": "Animation", "clips": [)"
            << R"({"name": "idle", "length": 2, "curves": [{"target": "SoldierPose.lean", )"
            << R"("keys": [[0, 0], )" << key << "]}]}]}]}]}";
        const Outcome r =
            run({"--headless", "--scene", scene.string(), "--frames", "2", "--save", save});
        EXPECT_EQ(r.code, 2) << key;
        EXPECT_THAT(r.err, StartsWith(scene.string() + ": Guard: Animation.clips")) << key;
        EXPECT_THAT(r.err, HasSubstr("clip 'idle': curve 'SoldierPose.lean': keys: number out "
                                     "of range"))
            << key;
        // Exactly one newline: the error is told once, with no second message from a caller
        // further up.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// Whatever bytes the file holds under a key or in a text, dump prints valid JSON; a key the
// command line accepts comes back as it was given.
TEST_F(Program, StoreDumpPrintsAnyStoredBytesSafely) {
    ASSERT_EQ(run({"store", "set", "caf\xC3\xA9 \xF0\x9F\x8E\xAF", "3", "--save", save}).code, 0);
    {
        // The command line refuses such bytes, so they are put into the table through SQLite
        // directly. The casts make text of raw bytes without checking them: FF and "a" as a key,
        // "k" and a lone C3 as a value.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db,
                               "INSERT INTO entries VALUES (CAST(X'FF61' AS TEXT), 1), "
                               "('name', CAST(X'6BC3' AS TEXT))",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const Outcome r = run({"store", "dump", "--save", save});
    EXPECT_EQ(r.code, 0) << r.err;
    // Each bad byte comes out as U+FFFD, the bytes EF BF BD, and the good letters beside it stay.
    // The last key's literal is split before its "a" because a hex escape takes in all the hex
    // digits that follow, and would swallow that letter.
    EXPECT_EQ(r.out,
              "{\n  \"caf\xC3\xA9 \xF0\x9F\x8E\xAF\": 3,\n  \"name\": \"k\xEF\xBF\xBD\",\n"
              "  \"\xEF\xBF\xBD"
              "a\": 1\n}\n");
}

// Another game holding the save: the game refuses with one line, the store commands still work.
TEST_F(Program, ASecondGameOnTheSameSaveRefusesToStart) {
    {
        // Held until the block ends. The same command line is refused inside the block and
        // succeeds after it, so the lock alone makes the difference.
        const engine::InstanceLock other_game(save);
        const Outcome refused =
            run({"--headless", "--scene", "Demo", "--frames", "5", "--save", save});
        EXPECT_EQ(refused.code, 1);
        EXPECT_EQ(
            refused.err,
            "kestrelwatch: Another copy of the game is already running on the save " + save + "\n");
        // Nothing on standard output: the refusal comes before the scene has logged a line.
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(run({"store", "set", "TotalScore", "5000", "--save", save}).code, 0);
        EXPECT_EQ(run({"store", "dump", "--save", save}).out, "{\n  \"TotalScore\": 5000\n}\n");
    }
    const Outcome r = run({"--headless", "--scene", "Demo", "--frames", "5", "--save", save});
    EXPECT_EQ(r.code, 0) << r.err;
}

// The lock follows the file, not the spelling of its path: links to it are the same save,
// and so is a store the first game has only just created.
TEST_F(Program, ASecondGameThroughALinkToTheSaveRefusesToStart) {
    // A hard link can only be made to a file that exists, so the store is written first.
    ASSERT_EQ(run({"store", "set", "TotalScore", "1", "--save", save}).code, 0);
    const std::string symbolic = (dir / "symbolic.db").string();
    const std::string hard = (dir / "hard.db").string();
    std::filesystem::create_symlink(save, symbolic);
    std::filesystem::create_hard_link(save, hard);
    const auto refused_on = [&](const std::string& path) {
        const Outcome r = run({"--headless", "--scene", "Demo", "--frames", "5", "--save", path});
        EXPECT_EQ(r.code, 1) << path;
        // The message repeats the path as the user gave it, not the file the link leads to.
        EXPECT_EQ(r.err, "kestrelwatch: Another copy of the game is already running on the save " +
                             path + "\n");
    };
    {
        const engine::InstanceLock other_game(save);
        for (const std::string& path : {symbolic, hard})
            refused_on(path);
    }
    EXPECT_EQ(run({"--headless", "--scene", "Demo", "--frames", "5", "--save", hard}).code, 0);

    const std::string fresh = (dir / "fresh.db").string();
    // This game creates the store itself, so there was no file to identify before it started. It
    // lives to the end of the test and still holds the save when refused_on tries the link.
    const engine::StoreSystem first_game(fresh, engine::StoreSystem::Owner::game);
    const std::string fresh_link = (dir / "fresh_link.db").string();
    std::filesystem::create_hard_link(fresh, fresh_link);
    refused_on(fresh_link);
}

TEST_F(Program, StoreSetOfALockedStoreFailsWithOneLine) {
    ASSERT_EQ(run({"store", "set", "TotalScore", "1", "--save", save}).code, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing anything. Another
    // connection can then open the store but not write to it.
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const Outcome r = run({"store", "set", "TotalScore", "2", "--save", save});
    // Closing rolls the open transaction back and frees the lock. The dump below therefore can
    // read the store, and shows the old value 1: the failed set left nothing behind.
    sqlite3_close(db);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "kestrelwatch: Progress store " + save +
                         ": cannot save \"TotalScore\": database is locked\n");
    EXPECT_EQ(run({"store", "dump", "--save", save}).out, "{\n  \"TotalScore\": 1\n}\n");
}

TEST_F(Program, LeavingWithUnsavedProgressWarnsWithOneLineNamingIt) {
    engine::ProgressStore store(save);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Neither value can reach the file while the other connection holds the write lock; the store
    // keeps them as unsaved. The warning lists them sorted by key, TotalGold first, although
    // TotalScore was set first.
    store.set_int("TotalScore", 300);
    store.set_int("TotalGold", 1);
    std::ostringstream err;
    EXPECT_FALSE(save_before_exit(store, err));
    EXPECT_EQ(err.str(), "kestrelwatch: warning: could not save \"TotalGold\", \"TotalScore\" to " +
                             save + ": database is locked\n");
    sqlite3_close(db);

    std::ostringstream after;
    // With the lock gone the same store saves what it had kept, so a failed attempt loses nothing
    // and can be repeated.
    EXPECT_TRUE(save_before_exit(store, after));
    EXPECT_EQ(after.str(), "");
    // Read through a new store, so that the value comes from the file and not from the memory of
    // the one that set it.
    EXPECT_EQ(engine::ProgressStore(save).get_int("TotalScore"), 300);
}

}  // namespace
}  // namespace kw::app
