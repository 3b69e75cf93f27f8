#include "platform/engine/core/random.hpp"

#include <algorithm>

namespace kw::engine {

namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    x += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

constexpr float kMax24 = 16777215.0f;  // 2^24 - 1: every step of 24 bits is exact in a float

}  // namespace

void Random::seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (auto& word : state_) {
        word = splitmix64(x);
    }
}

std::uint64_t Random::next_u64() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

float Random::value() {
    return static_cast<float>(next_u64() >> 40) / kMax24;
}

float Random::range(float min, float max) {
    const float t = value();
    // Interpolate from the nearer end so that t = 0 and t = 1 give min and max exactly.
    const float span = max - min;
    const float v = t < 0.5f ? min + span * t : max - span * (1.0f - t);
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

int Random::range(int min, int max) {
    if (max <= min) {
        return min;
    }
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
    // Reject the low values that would make the modulo favour small results.
    const std::uint64_t threshold = (std::uint64_t{0} - span) % span;
    std::uint64_t r = next_u64();
    while (r < threshold) {
        r = next_u64();
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

}  // namespace kw::engine
