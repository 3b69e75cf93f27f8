#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>

#include "platform/engine/core/log.hpp"
#include "platform/engine/store/progress_store.hpp"
#include "store_test_support.hpp"

namespace kw::engine {
namespace {

namespace fs = std::filesystem;
using testing::Child;
using testing::read_acks;
using testing::start;
using testing::StoreTest;
using testing::wait_for;

std::string key(std::int32_t index) {
    return "k" + std::to_string(index);
}

// Each child writes key i = i from `first` on and sends i + 1 down the pipe once the write has
// returned.
enum ChildExit {
    kOpenFailed = 1,
    kPipeFailed = 2,
    kNeverFailed = 3,
    kMemoryWrong = 4,
    kRetryFailed = 5
};

[[noreturn]] void write_until_killed(const fs::path& file, std::int32_t first, int ack) {
    try {
        ProgressStore store(file);
        for (std::int32_t i = first;; ++i) {
            store.set_int(key(i), i);
            const std::int32_t acked = i + 1;
            if (write(ack, &acked, sizeof acked) != sizeof acked)
                _exit(kPipeFailed);
        }
    } catch (...) {
        _exit(kOpenFailed);
    }
}

// Writes until the file size limit refuses one, checks that the game goes on with the
// refused values in memory and one log line, then lifts the limit and retries.
[[noreturn]] void write_until_the_file_is_full(const fs::path& file, int ack) {
    std::int32_t i = 0;
    try {
        LogCapture log;
        ProgressStore store(file);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(kOpenFailed);
        const rlim_t unlimited = limit.rlim_cur;
        limit.rlim_cur = 256 * 1024;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(kOpenFailed);
        for (; store.set_int(key(i), i); ++i) {
            const std::int32_t acked = i + 1;
            if (write(ack, &acked, sizeof acked) != sizeof acked)
                _exit(kPipeFailed);
            if (i > 100000)
                _exit(kNeverFailed);
        }
        // One more refused write joins the first; the log stays at one line.
        if (store.set_int(key(i + 1), i + 1) || log.lines().size() != 1 ||
            store.get_int(key(i), -1) != i || store.get_int(key(i + 1), -1) != i + 1 ||
            store.unsaved_keys() != std::vector<std::string>{key(i), key(i + 1)}) {
            _exit(kMemoryWrong);
        }
        limit.rlim_cur = unlimited;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(kOpenFailed);
        if (!store.retry_unsaved())
            _exit(kRetryFailed);
        const std::int32_t acked = i + 2;
        if (write(ack, &acked, sizeof acked) != sizeof acked)
            _exit(kPipeFailed);
        _exit(0);
    } catch (...) {
        _exit(kOpenFailed);
    }
}

// Every acknowledged key is there with its value, and anything beyond is an intact in-flight
// write.
void expect_acknowledged(const fs::path& file, std::int32_t acked) {
    LogCapture log;
    ProgressStore store(file);
    EXPECT_TRUE(log.lines().empty()) << "the store was set aside";
    for (std::int32_t i = 0; i < acked; ++i)
        ASSERT_EQ(store.get_int(key(i), -1), i) << key(i);
    for (const StoreEntry& entry : store.entries()) {
        EXPECT_EQ(key(static_cast<std::int32_t>(std::get<std::int64_t>(entry.value))), entry.key);
    }
}

// Killed at several points of one file's life, each child carrying on where the last
// acknowledged write ended, so recovery of a killed WAL is exercised too.
TEST_F(StoreTest, KillingTheWriterLosesNoAcknowledgedWrite) {
    std::int32_t acked = 0;
    for (const std::int32_t target : {200, 500, 1200}) {
        SCOPED_TRACE(target);
        const std::int32_t first = acked;
        Child child = start([&](int ack) { write_until_killed(file(), first, ack); });
        acked = read_acks(child, target);
        kill(child.pid, SIGKILL);
        const int status = wait_for(child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
        ASSERT_EQ(acked, target);
        expect_acknowledged(file(), acked);
    }
}

TEST_F(StoreTest, AFullDiskKeepsTheGameGoingAndSavesOnceThereIsRoom) {
    Child child = start([&](int ack) { write_until_the_file_is_full(file(), ack); });
    const std::int32_t acked = read_acks(child, INT32_MAX);
    const int status = wait_for(child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_GT(acked, 2);
    expect_acknowledged(file(), acked);
}

}  // namespace
}  // namespace kw::engine
