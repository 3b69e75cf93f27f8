#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kw::engine::testing {

// A fresh folder per test, removed afterwards.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kw-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path file() const { return dir_ / "progress.db"; }

private:
    std::filesystem::path dir_;
};

inline std::string read_bytes(const std::filesystem::path& file) {
    std::string bytes(std::filesystem::file_size(file), '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

inline void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A forked child process. The children run plain code only and leave through _exit, so gtest's
// state in the copied process is never touched; `acks` is the read end of a pipe they write to.
struct Child {
    pid_t pid;
    int acks;
};

// Forks a child running `body(write end of the pipe)`; the body must not return.
template <typename Body>
Child start(Body body) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        body(fds[1]);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// Reads acknowledgements until `until` (or the pipe closes); returns the last one.
inline std::int32_t read_acks(const Child& child, std::int32_t until) {
    std::int32_t last = 0;
    std::int32_t value = 0;
    while (last < until && read(child.acks, &value, sizeof value) == sizeof value)
        last = value;
    return last;
}

inline int wait_for(Child& child) {
    int status = 0;
    waitpid(child.pid, &status, 0);
    close(child.acks);
    return status;
}

}  // namespace kw::engine::testing
