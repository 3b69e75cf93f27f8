/*
 * Tests FramePacer without real waiting: its clock and its sleep are lambdas over the fixture's
 * `now`. frame() adds the cost of the work to `now` and calls wait(), which may move it on by
 * sleeping, so intervals come out the same on any machine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/frame_pacer.hpp"

namespace kw::window {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A clock that moves only when the loop works or the pacer sleeps; the sleeps are kept.
class PacedLoop : public ::testing::Test {
protected:
    FramePacer pacer{[this] { return now; },
                     [this](Clock::time_point until) {
                         // The length has to be taken before `now` jumps to `until`; afterwards it
                         // would be zero.
                         sleeps.push_back(until - now);
                         now = until;
                     }};
    // One frame of the loop: `work` of drawing, then the pacer.
    void frame(Clock::duration work) {
        now += work;
        pacer.wait();
    }
    double average_interval_ms(int frames, Clock::duration work) {
        const Clock::time_point start = now;
        for (int i = 0; i < frames; ++i)
            frame(work);
        return ms(now - start) / frames;
    }
    Clock::time_point now{std::chrono::seconds(1000)};
    std::vector<Clock::duration> sleeps;
};

TEST_F(PacedLoop, AQuickFrameSleepsOutTheRestOfItsInterval) {
    pacer.set_rate(60);
    frame(milliseconds(2));
    // The first frame only gives the pacer a starting point. The second is measured: 16.67 ms less
    // 4 ms of work leaves about 12.67 ms.
    sleeps.clear();
    frame(milliseconds(4));
    ASSERT_EQ(sleeps.size(), 1U);
    EXPECT_NEAR(ms(sleeps[0]), 1000.0 / 60 - 4, 0.01);
}

TEST_F(PacedLoop, EveryCapHoldsItsRateOnAverageWhateverTheFramesCost) {
    struct Case {
        int cap;
        Clock::duration work;
    };
    // Each cost stays under its interval, if barely: 16.0 of 16.67 ms at 60, 6.9 of 6.94 ms at
    // 144. The frame after set_rate() lets the new cap settle before averaging.
    for (const Case c : {Case{30, milliseconds(5)}, Case{60, microseconds(16'000)},
                         Case{120, milliseconds(1)}, Case{144, microseconds(6'900)}}) {
        pacer.set_rate(c.cap);
        frame(c.work);
        EXPECT_NEAR(average_interval_ms(600, c.work), 1000.0 / c.cap, 0.01) << c.cap;
    }
}

TEST_F(PacedLoop, ALateFrameStartsTheCountAfreshInsteadOfHurryingTheNextOnes) {
    pacer.set_rate(60);
    frame(milliseconds(1));
    frame(milliseconds(1));
    // 100 ms overruns about six intervals. A pacer that caught up would skip the next sleeps;
    // instead both last the full 16.67 - 1 = 15.67 ms.
    frame(milliseconds(100));  // a scene load
    sleeps.clear();
    frame(milliseconds(1));
    frame(milliseconds(1));
    ASSERT_EQ(sleeps.size(), 2U);
    for (const auto slept : sleeps)
        EXPECT_NEAR(ms(slept), 1000.0 / 60 - 1, 0.01);
}

TEST_F(PacedLoop, NoCapNeverSleepsAndACapChangeTakesHoldAtOnce) {
    // A rate of 0 means no cap.
    pacer.set_rate(0);
    for (int i = 0; i < 10; ++i)
        frame(milliseconds(1));
    EXPECT_TRUE(sleeps.empty());
    pacer.set_rate(30);
    frame(milliseconds(1));
    EXPECT_NEAR(average_interval_ms(30, milliseconds(1)), 1000.0 / 30, 0.01);
    pacer.set_rate(144);
    frame(milliseconds(1));
    EXPECT_NEAR(average_interval_ms(144, milliseconds(1)), 1000.0 / 144, 0.01);
}

}  // namespace
}  // namespace kw::window
