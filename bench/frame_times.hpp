#pragma once

#include <algorithm>
#include <vector>

namespace kw::bench {

// The mean and the 95th percentile (nearest rank) of frame times, as the peer programs print
// them.
struct FrameFigures {
    double mean_ms = 0.0;
    double p95_ms = 0.0;
};

inline FrameFigures frame_figures(std::vector<double> frame_ms) {
    if (frame_ms.empty())
        return {};
    double sum = 0.0;
    for (double ms : frame_ms)
        sum += ms;
    std::sort(frame_ms.begin(), frame_ms.end());
    const std::size_t rank = (frame_ms.size() * 95 + 99) / 100;
    return {sum / static_cast<double>(frame_ms.size()),
            frame_ms[std::max<std::size_t>(rank, 1) - 1]};
}

}  // namespace kw::bench
