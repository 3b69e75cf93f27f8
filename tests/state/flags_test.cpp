/*
 * Checks the process-wide flags and the integer add on the progress store. The flags test reads
 * the global as the process starts, changes it and resets it, so its first check needs flags that
 * nothing has touched earlier in the process. The store tests work on a file in a fresh temporary
 * directory: one goes through defaults, negative sums and the integer limits, the other has five
 * processes add to the same two keys and compares the totals.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/engine/core/engine.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"
#include "state/store_ops.hpp"

namespace kw::state {
namespace {

// A field added to GameFlags needs a line here and a non-initial value in the test below, or a
// reset that forgets it goes unnoticed.
void expect_initial(const GameFlags& f) {
    EXPECT_EQ(f.levelnum, 0);
    EXPECT_FALSE(f.lvlcom);
    EXPECT_EQ(f.deathcount, 0);
    EXPECT_FALSE(f.LC);
    EXPECT_FALSE(f.killed);
    EXPECT_FALSE(f.HeadShot);
    EXPECT_FALSE(f.BodyShot);
    EXPECT_EQ(f.NumberOFHeadShot, 0);
    EXPECT_FALSE(f.PD);
    EXPECT_EQ(f.heelth, 0.0f);
    EXPECT_FALSE(f.cash);
    EXPECT_FALSE(f.gold);
    EXPECT_FALSE(f.instance);
    EXPECT_FALSE(f._instance);
    EXPECT_TRUE(f.initializeOnce);
    EXPECT_TRUE(f.learned_controls.empty());
}

TEST(GameFlags, StartAtTheirProcessValuesAndResetReturnsThere) {
    // CTest runs each test in its own process, so these are the values a process starts with.
    expect_initial(flags);

    engine::Engine engine;
    engine::GameObject& wave = engine.create_object("Wave");
    auto& controller = wave.add_component<engine::Component>();
    // Each field gets a value other than its initial one, including initializeOnce, which starts
    // true. Designated initialisers must follow the order of declaration.
    flags = GameFlags{.levelnum = 22,
                      .lvlcom = true,
                      .deathcount = 100000,
                      .LC = true,
                      .killed = true,
                      .HeadShot = true,
                      .BodyShot = true,
                      .NumberOFHeadShot = 7,
                      .PD = true,
                      .heelth = 35.0f,
                      .cash = true,
                      .gold = true,
                      .instance = &controller,
                      ._instance = &controller,
                      .initializeOnce = false,
                      .learned_controls = {"move"}};
    // Shows the reference was live before the reset, so finding it null afterwards is the reset's
    // doing.
    EXPECT_EQ(flags.instance.get(), &controller);

    reset_flags();
    expect_initial(flags);
}

class StoreOps : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so it needs a writable string; the finished
        // name is then kept for TearDown.
        std::string pattern = (std::filesystem::temp_directory_path() / "kw-state-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(StoreOps, AddIntReadsTheDefaultThenWritesTheSumAndSaturates) {
    engine::ProgressStore store(dir_ / "progress.db");
    EXPECT_EQ(store.get_int(keys::kTotalScore), 0);  // fresh install
    EXPECT_EQ(add_int(store, keys::kTotalScore, 100), 100);
    EXPECT_EQ(add_int(store, keys::kTotalScore, -250), -150);
    EXPECT_EQ(store.get_int(keys::kTotalScore), -150);

    // A float entry counts as its integer part, like every integer read.
    store.set_float(keys::kMedic, 2.9);
    // 2.9 is read as 2, and 2 + 1 gives 3; rounding would have led to 4.
    EXPECT_EQ(add_int(store, keys::kMedic, 1), 3);

    using Limits = std::numeric_limits<std::int64_t>;
    store.set_int(keys::kTotalGold, Limits::max() - 1);
    // One below the maximum plus 5 stops at the maximum; a plain signed addition would overflow,
    // which is undefined.
    EXPECT_EQ(add_int(store, keys::kTotalGold, 5), Limits::max());
    store.set_int(keys::kTotalGold, Limits::min() + 1);
    EXPECT_EQ(add_int(store, keys::kTotalGold, -5), Limits::min());

    // A second store on the same file while the first is still open: the sum must already be in
    // the file.
    engine::ProgressStore reopened(dir_ / "progress.db");
    EXPECT_EQ(reopened.get_int(keys::kTotalScore), -150);
}

// Several processes (copies of the game, `store set`) changing the same balances at once: every
// change is added to what the file holds at that moment, so none is lost.
TEST_F(StoreOps, AddIntFromSeveralProcessesAtOnceLosesNoChange) {
    const std::filesystem::path file = dir_ / "progress.db";
    // This temporary store is destroyed at the end of the statement, before the first fork.
    engine::ProgressStore(file).set_int(keys::kTotalScore, 0);
    constexpr int kProcesses = 4;
    constexpr int kChanges = 100;
    // A change that met the lock held too long is saved by a later one or the last retry.
    const auto add_all = [&](engine::ProgressStore& store) {
        for (int i = 0; i < kChanges; ++i) {
            add_int(store, keys::kTotalScore, 1);
            add_int(store, keys::kTotalGold, 2);
        }
        // Stops at the first retry that reports success, after 20 at most; keys still unsaved then
        // count as a failure.
        for (int retry = 0; retry < 20 && !store.retry_unsaved(); ++retry) {
        }
        return store.unsaved_keys().empty();
    };
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        // Each child opens its own store and leaves by _exit, so it does not return into the test,
        // whose TearDown would delete the directory under the others. Exit code 1 means unsaved
        // changes, 2 an exception.
        const pid_t pid = fork();
        if (pid == 0) {
            try {
                engine::ProgressStore store(file);
                _exit(add_all(store) ? 0 : 1);
            } catch (...) {
                _exit(2);
            }
        }
        children.push_back(pid);
    }
    engine::ProgressStore store(file);
    EXPECT_TRUE(add_all(store));
    // The children must have ended before the totals are read: 5 processes making 100 changes give
    // 500 and, at 2 a change, 1000.
    for (const pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(store.get_int(keys::kTotalScore), (kProcesses + 1) * kChanges);
    EXPECT_EQ(store.get_int(keys::kTotalGold), 2 * (kProcesses + 1) * kChanges);
}

}  // namespace
}  // namespace kw::state
