/*
 * Spaces frames by keeping one deadline ahead of the loop and sleeping until it. set_rate gives
 * the interval, and wait, called once a frame, sleeps and moves the deadline on. The clock and the
 * sleep are injected, so both can be replaced together.
 */
#include "platform/window/frame_pacer.hpp"

#include <cerrno>
#include <ctime>
#include <utility>

namespace kw::window {

void sleep_until(FramePacer::Clock::time_point deadline) {
    // The steady clock is CLOCK_MONOTONIC: an absolute deadline neither drifts nor wakes early
    // when a signal cuts the sleep short.
    const auto since =
        std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch());
    timespec at{};
    at.tv_sec = static_cast<std::time_t>(since.count() / 1'000'000'000);
    at.tv_nsec = static_cast<long>(since.count() % 1'000'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

FramePacer::FramePacer() : FramePacer(Clock::now, sleep_until) {}

FramePacer::FramePacer(Now now, SleepUntil sleep)
    : now_(std::move(now)), sleep_until_(std::move(sleep)) {}

void FramePacer::set_rate(int frames_per_second) {
    const Clock::duration interval =
        frames_per_second > 0 ? std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(1.0 / frames_per_second))
                              : Clock::duration::zero();
    // Only a changed interval drops the deadline, so setting the same rate every frame does not
    // disturb the pacing.
    if (interval != interval_)
        next_ = {};
    interval_ = interval;
}

void FramePacer::wait() {
    if (interval_ == Clock::duration::zero())
        return;
    const Clock::time_point now = now_();
    // With a 10 ms interval and a deadline at 100, arriving at 104 skips the sleep and aims for
    // 110, making up the delay; arriving at 111 starts over with 121.
    if (next_ == Clock::time_point{} || now - next_ > interval_) {
        next_ = now + interval_;
        return;
    }
    if (now < next_)
        sleep_until_(next_);
    next_ += interval_;
}

}  // namespace kw::window
