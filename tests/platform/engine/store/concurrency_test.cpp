#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/store/progress_store.hpp"
#include "platform/engine/store/store_system.hpp"
#include "store_test_support.hpp"

namespace kw::engine {
namespace {

namespace fs = std::filesystem;
using testing::Child;
using testing::StoreTest;

// Holds every child until the parent opens it, so that they reach the store together.
class Gate {
public:
    Gate() { EXPECT_EQ(pipe(fds_), 0); }
    ~Gate() { open(); }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;
    void wait() {
        close(fds_[1]);
        char byte = 0;
        [[maybe_unused]] const auto ignored = read(fds_[0], &byte, 1);
    }
    void open() {
        for (int& fd : fds_) {
            if (fd >= 0)
                close(fd);
            fd = -1;
        }
    }

private:
    int fds_[2] = {-1, -1};
};

// Files our processes left beside the store that they should not have: a store judged corrupt
// and set aside, or a half-made one.
std::vector<std::string> strays(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& item : fs::directory_iterator(dir)) {
        const std::string name = item.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos || name.find(".new-") != std::string::npos)
            found.push_back(name);
    }
    return found;
}

int exit_code(Child& child) {
    const int status = testing::wait_for(child);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Two copies of the game on first start, or the game and `store set`: processes that all find
// no store create it at the same moment.
TEST_F(StoreTest, ProcessesCreatingTheStoreTogetherKeepEveryWrite) {
    constexpr int kRounds = 10;
    constexpr int kProcesses = 6;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const fs::path folder = dir() / ("round" + std::to_string(round));
        const fs::path store_file = folder / "progress.db";
        Gate gate;
        std::vector<Child> children;
        for (int p = 0; p < kProcesses; ++p) {
            children.push_back(testing::start([&](int ack) {
                gate.wait();
                try {
                    const bool saved =
                        ProgressStore(store_file).set_int("writer" + std::to_string(p), p);
                    _exit(saved && write(ack, &p, sizeof p) == sizeof p ? 0 : 1);
                } catch (...) {
                    _exit(2);
                }
            }));
        }
        gate.open();
        for (Child& child : children)
            EXPECT_EQ(exit_code(child), 0);
        const std::optional<ProgressStore> store = ProgressStore::read_existing(store_file);
        ASSERT_TRUE(store.has_value());
        for (int p = 0; p < kProcesses; ++p)
            EXPECT_EQ(store->get_int("writer" + std::to_string(p), -1), p);
        EXPECT_EQ(strays(folder), std::vector<std::string>{});
    }
}

// Writers, a reader dumping in a loop and the game, all started together on a store that does
// not exist yet: every acknowledged write is there at the end, and nothing was set aside.
TEST_F(StoreTest, EveryAcknowledgedWriteSurvivesWritersReadersAndTheGameTogether) {
    constexpr int kWriters = 4;
    constexpr std::int32_t kWrites = 100;
    Gate gate;
    std::vector<Child> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.push_back(testing::start([&](int ack) {
            gate.wait();
            try {
                for (std::int32_t i = 0; i < kWrites; ++i) {
                    // A fresh store each time, like a `store set` run.
                    if (ProgressStore(file()).set_int(
                            "w" + std::to_string(w) + "-" + std::to_string(i), i) &&
                        write(ack, &i, sizeof i) != sizeof i) {
                        _exit(1);
                    }
                }
                _exit(0);
            } catch (...) {
                _exit(2);
            }
        }));
    }
    Child reader = testing::start([&](int) {
        gate.wait();
        try {
            for (int i = 0; i < 200; ++i) {
                if (auto store = ProgressStore::read_existing(file()))
                    store->entries();
            }
            _exit(0);
        } catch (...) {
            _exit(2);
        }
    });
    Child game = testing::start([&](int) {
        gate.wait();
        try {
            StoreSystem system(file(), StoreSystem::Owner::game);
            ProgressStore& store = system.store();
            for (std::int32_t i = 0; i < kWrites; ++i) {
                store.transaction([](StoreTransaction& t) {
                    t.set_int("TotalScore", t.get_int("TotalScore") + 1);
                });
            }
            // What a busy moment left unsaved goes with a later try, as at a scene change.
            for (int retry = 0; retry < 20 && !store.retry_unsaved(); ++retry) {
            }
            _exit(store.unsaved_keys().empty() ? 0 : 3);
        } catch (...) {
            _exit(2);
        }
    });
    gate.open();

    std::vector<std::vector<std::int32_t>> acked;
    for (Child& writer : writers) {
        acked.emplace_back();
        std::int32_t value = 0;
        while (read(writer.acks, &value, sizeof value) == sizeof value)
            acked.back().push_back(value);
        EXPECT_EQ(exit_code(writer), 0);
    }
    EXPECT_EQ(exit_code(reader), 0);
    EXPECT_EQ(exit_code(game), 0);

    ProgressStore store(file());
    for (int w = 0; w < kWriters; ++w) {
        EXPECT_GT(acked[w].size(), 0u);
        for (const std::int32_t i : acked[w]) {
            const std::string key = "w" + std::to_string(w) + "-" + std::to_string(i);
            EXPECT_EQ(store.get_int(key, -1), i) << key;
        }
    }
    EXPECT_EQ(store.get_int("TotalScore"), kWrites);
    EXPECT_EQ(strays(dir()), std::vector<std::string>{});
}

}  // namespace
}  // namespace kw::engine
