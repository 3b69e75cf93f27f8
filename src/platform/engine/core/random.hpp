#pragma once

#include <array>
#include <cstdint>

namespace kw::engine {

// Seeded 64-bit generator (xoshiro256**, state filled by splitmix64). The same seed gives the
// same sequence bit for bit on every machine: the mappings below use integer arithmetic and plain
// IEEE float operations, never a library distribution.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) { this->seed(seed); }

    // Restarts the sequence of `seed`.
    void seed(std::uint64_t seed);
    // Next raw 64 bits.
    std::uint64_t next_u64();
    // Uniform in [0, 1], both ends reachable (24-bit steps).
    float value();
    // Uniform in the closed range between min and max, in either order.
    float range(float min, float max);
    // Uniform in [min, max), unbiased; min when max <= min.
    int range(int min, int max);

private:
    std::array<std::uint64_t, 4> state_{};
};

}  // namespace kw::engine
