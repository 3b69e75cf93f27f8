#include "platform/engine/physics/helper_choice.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kw::engine {
namespace {

struct Case {
    std::string name;
    unsigned max;
    std::function<double(unsigned helpers, int run)> seconds;
    unsigned best;
};

// Fed run times as a function of the helper count, the choice spends most runs on the count
// that is quickest, wherever that lies, and keeps there through noise smaller than its margin.
TEST(HelperChoice, SettlesOnTheQuickestCount) {
    const Case cases[] = {
        {"helpers pay (idle machine)", 3, [](unsigned h, int) { return 1.0 / (1.0 + h); }, 3},
        {"helpers cost (busy machine)", 3, [](unsigned h, int) { return 1.0 + 0.3 * h; }, 0},
        {"one helper is best", 7, [](unsigned h, int) { return h == 1 ? 0.5 : 1.0 + 0.1 * h; }, 1},
        {"noise within the margin", 3,
         [](unsigned h, int run) { return (h == 0 ? 1.0 : 1.5) * (run % 2 == 0 ? 0.98 : 1.02); },
         0},
        {"no helper to choose", 0, [](unsigned, int) { return 1.0; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelperChoice choice(c.max);
        int on_best = 0;
        for (int run = 0; run < 1000; ++run) {
            const unsigned helpers = choice.next();
            ASSERT_LE(helpers, c.max);
            if (run >= 500 && helpers == c.best)
                ++on_best;
            choice.took(c.seconds(helpers, run));
        }
        EXPECT_GT(on_best, 400) << "of the last 500 runs";
    }
}

// On a busy machine a helper preempted in its chunk makes a run some twenty times slower: a
// trial of more helpers ends at its first such run instead of spending five on it.
TEST(HelperChoice, EndsATrialAtItsFirstHopelessRun) {
    HelperChoice choice(3);
    int slow = 0;
    for (int run = 0; run < 1000; ++run) {
        const unsigned helpers = choice.next();
        slow += helpers > 0 ? 1 : 0;
        choice.took(helpers > 0 ? 20.0 : 1.0);
    }
    EXPECT_LE(slow, 1000 / 60 + 1);
    EXPECT_GT(slow, 0) << "the trials go on";
}

}  // namespace
}  // namespace kw::engine
