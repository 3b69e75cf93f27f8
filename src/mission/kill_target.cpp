#include "mission/kill_target.hpp"

#include <array>

#include "state/levels.hpp"

namespace kw::mission {
namespace {

using state::levels::kFirstMission;
using state::levels::kLastMission;

// Kills of the five missions of each block of five, from the first mission on.
constexpr std::array<int, 5> kBlock = {4, 5, 5, 7, 7};
constexpr int kOtherLevels = 7;

}  // namespace

int KillTarget(int level) {
    if (level < kFirstMission || level > kLastMission)
        return kOtherLevels;
    return kBlock[static_cast<std::size_t>((level - kFirstMission) % 5)];
}

}  // namespace kw::mission
