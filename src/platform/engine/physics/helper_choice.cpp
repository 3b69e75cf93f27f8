#include "platform/engine/physics/helper_choice.hpp"

namespace kw::engine {
namespace {

// Weight of a new run in the running mean of its count: a few seconds of frames to forget.
constexpr double kNewWeight = 0.1;
// A trial must beat the chosen count by this fraction to take its place, so that noise does
// not make the choice wander.
constexpr double kMargin = 0.05;
// A trial run this many times slower than the chosen count's mean ends the trial at once: a
// helper preempted in the middle of its chunk holds the caller up for a scheduler's slice, and
// four more such runs would cost more than the trial can win.
constexpr double kHopeless = 2.0;

}  // namespace

HelperChoice::HelperChoice(unsigned max) : average_(max + 1, -1.0), chosen_(0) {}

void HelperChoice::took(double seconds) {
    ++runs_;
    if (trying_) {
        trial_sum_ += seconds;
        const bool hopeless = average_[chosen_] >= 0.0 && seconds > kHopeless * average_[chosen_];
        if (runs_ < kTrialRuns && !hopeless)
            return;
        const double mean = hopeless ? seconds : trial_sum_ / runs_;
        average_[trial_] = mean;
        if (average_[chosen_] < 0.0 || mean < average_[chosen_] * (1.0 - kMargin))
            chosen_ = trial_;
        trying_ = false;
        runs_ = 0;
        return;
    }
    double& average = average_[chosen_];
    average = average < 0.0 ? seconds : average + kNewWeight * (seconds - average);
    if (runs_ < kRunsBetweenTrials || average_.size() < 2)
        return;
    // Alternate between the neighbours; at an end of the range the one there is.
    const auto top = static_cast<unsigned>(average_.size() - 1);
    const bool fewer = chosen_ == top || (chosen_ > 0 && try_fewer_);
    try_fewer_ = !try_fewer_;
    trial_ = fewer ? chosen_ - 1 : chosen_ + 1;
    trying_ = true;
    trial_sum_ = 0.0;
    runs_ = 0;
}

}  // namespace kw::engine
