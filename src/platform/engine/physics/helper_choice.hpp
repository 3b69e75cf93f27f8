#pragma once

#include <vector>

namespace kw::engine {

// How many threads of a worker pool a recurring job wakes: the count whose recent runs took the
// least wall time, with a neighbouring count tried for a few runs now and then. On a busy
// machine a helper is often preempted in the middle of its chunk and the caller waits for it,
// so fewer helpers win; on an idle one every core pays. A trial whose run is more than twice as
// slow as the chosen count's mean ends there. The choice changes only how long a job takes,
// never what it computes.
class HelperChoice {
public:
    // At most `max` helpers; starts with none.
    explicit HelperChoice(unsigned max);

    // The helpers for the next run.
    unsigned next() const { return trying_ ? trial_ : chosen_; }
    // How long that run took, in seconds (>= 0).
    void took(double seconds);

private:
    static constexpr int kRunsBetweenTrials = 60;
    static constexpr int kTrialRuns = 5;

    std::vector<double> average_;  // recent mean seconds by helper count; < 0 while untried
    unsigned chosen_;
    unsigned trial_ = 0;
    bool trying_ = false;
    bool try_fewer_ = true;  // which neighbour the next trial takes
    int runs_ = 0;           // since the last trial began or ended
    double trial_sum_ = 0.0;
};

}  // namespace kw::engine
