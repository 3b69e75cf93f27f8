#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <thread>

namespace kw::menu::testing {

// How a child of run_and_kill ended: the count it last acknowledged, and whether it ended by
// the kill or by a clean exit (else `status` tells how).
struct KilledChild {
    std::int32_t acked = 0;
    bool clean = false;
    int status = 0;
};

// Runs `work(ack_fd)` in a child process, which writes its count of finished steps to `ack_fd`
// after each step and leaves through _exit. Once `steps` have been acknowledged (or the child
// ended first), waits `delay` and kills it with SIGKILL.
template <class Work>
KilledChild run_and_kill(Work work, std::int32_t steps, std::chrono::microseconds delay) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        work(fds[1]);
        _exit(4);
    }
    close(fds[1]);
    KilledChild child;
    while (child.acked < steps && read(fds[0], &child.acked, sizeof child.acked) ==
                                      static_cast<ssize_t>(sizeof child.acked)) {
    }
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    waitpid(pid, &child.status, 0);
    close(fds[0]);
    child.clean =
        WIFSIGNALED(child.status) || (WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0);
    return child;
}

}  // namespace kw::menu::testing
