#pragma once

#include <chrono>
#include <functional>

namespace kw::window {

// Holds the window loop to a frame rate by sleeping, never by spinning. Deadlines follow one
// another at the frame interval, so the rate holds on average; a frame that ran later than one
// whole interval starts the count afresh rather than hurrying the frames after it.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using SleepUntil = std::function<void(Clock::time_point)>;

    // The steady clock and a sleep to its deadline; tests give their own.
    FramePacer();
    FramePacer(Now now, SleepUntil sleep);

    // Frames per second; 0 (or less) for no cap.
    void set_rate(int frames_per_second);
    // Returns once the next frame is due.
    void wait();

private:
    Now now_;
    SleepUntil sleep_until_;
    Clock::duration interval_{};
    Clock::time_point next_{};
};

// Sleeps until `deadline` of the steady clock, to the kernel's timer precision.
void sleep_until(FramePacer::Clock::time_point deadline);

}  // namespace kw::window
