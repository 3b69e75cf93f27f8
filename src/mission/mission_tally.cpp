/*
 * Holds the one tally of the process and turns its raw counts into the figures that the panel and
 * the log show. The formatting functions only read the tally, and both outputs take accuracy and
 * duration from the same two methods, so they agree.
 */
#include "mission/mission_tally.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kw::mission {

std::optional<int> MissionTally::accuracy_percent() const {
    if (shots <= 0)
        return std::nullopt;
    const auto h = static_cast<std::int64_t>(hits);
    const auto s = static_cast<std::int64_t>(shots);
    // Adding half the divisor rounds to nearest in whole numbers: 4 of 6 gives (800 + 6) / 12 =
    // 67. The 64-bit operands keep hits times 200 from overflowing an int.
    return static_cast<int>((h * 200 + s) / (2 * s));
}

double MissionTally::seconds(double now) const {
    // Clamped so that a clock reading earlier than the start gives 0, not a negative time.
    return std::max(0.0, end.value_or(now) - start);
}

MissionTally& mission_tally() {
    static MissionTally tally;
    return tally;
}

std::string clock_text(double seconds) {
    // 67.9 becomes 67 and prints as "1:07"; negative input prints "0:00".
    const auto whole = static_cast<long long>(std::floor(std::max(0.0, seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

// Accuracy is a dash when no shot was fired, and the wave part is added only when a wave was
// recorded.
std::string tally_line(const MissionTally& tally, double now) {
    const std::optional<int> accuracy = tally.accuracy_percent();
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", tally.seconds(now));
    std::string line = "Mission stats: kills " + std::to_string(tally.kills) + ", head shots " +
                       std::to_string(tally.head_shots) + ", shots " + std::to_string(tally.shots) +
                       ", hits " + std::to_string(tally.hits) + ", accuracy " +
                       (accuracy ? std::to_string(*accuracy) + "%" : "-") + ", time " + time +
                       " s, cash " + std::to_string(tally.cash) + ", gold " +
                       std::to_string(tally.gold);
    if (tally.wave)
        line += ", wave " + std::to_string(*tally.wave) + ", best wave " +
                std::to_string(tally.best_wave);
    return line;
}

}  // namespace kw::mission
