#include "mission/kill_target.hpp"

#include <array>

namespace kw::mission {
namespace {

// Kills of the five levels of each block 1-5, 6-10, 11-15, 16-20.
constexpr std::array<int, 5> kBlock = {4, 5, 5, 7, 7};
constexpr int kFirstMission = 1;
constexpr int kLastMission = 20;
constexpr int kOtherLevels = 7;

}  // namespace

int KillTarget(int level) {
    if (level < kFirstMission || level > kLastMission)
        return kOtherLevels;
    return kBlock[static_cast<std::size_t>((level - kFirstMission) % 5)];
}

}  // namespace kw::mission
