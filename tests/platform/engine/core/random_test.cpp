/*
 * Pins the number sequence for given seeds and checks the bounds of the range calls. Each draw
 * moves its generator on, so results are compared between generators with equal seeds and equal
 * numbers of draws. Float ranges include both ends, while integer ranges leave out the upper one.
 * Fixed seeds make the statistical checks give the same result on each run.
 */
#include "platform/engine/core/random.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <vector>

namespace kw::engine {
namespace {

// Advances the caller's generator, so a second call continues the sequence instead of repeating
// it.
std::vector<std::uint64_t> draws(Random& r, int n) {
    std::vector<std::uint64_t> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(r.next_u64());
    }
    return out;
}

TEST(RandomTest, SequenceIsPinnedPerSeed) {
    // Seeded runs and their recordings depend on this exact sequence on every machine.
    Random r(0);
    const std::vector<std::uint64_t> expected = {0x99EC5F36CB75F2B4ull, 0xBF6E1F784956452Aull,
                                                 0x1A5F849D4933E6E0ull, 0x6AA594F1262D2D2Cull};
    EXPECT_EQ(draws(r, 4), expected);

    Random a(42);
    Random b(42);
    EXPECT_EQ(draws(a, 100), draws(b, 100));
    Random c(43);
    // Needed because a and b are already 100 draws on; the comparison has to start from the
    // beginning of both sequences.
    Random d(42);
    EXPECT_NE(draws(c, 4), draws(d, 4));
}

TEST(RandomTest, ReseedingRestartsTheSequence) {
    Random r(7);
    const std::vector<std::uint64_t> first = draws(r, 10);
    r.seed(7);
    EXPECT_EQ(draws(r, 10), first);
    Random fresh(7);
    // Float and integer draws come first, so the test also catches state of theirs that would
    // survive reseeding.
    fresh.value();
    fresh.range(0, 10);
    fresh.seed(7);
    EXPECT_EQ(draws(fresh, 10), first);
}

TEST(RandomTest, FloatsCoverTheClosedRangeIncludingBothEnds) {
    // Seed 634 draws exactly 0 and exactly 1 within these draws; a second generator on the same
    // seed shows that the closed float range lands on its ends at the same draws.
    Random unit(634);
    Random ranged(634);
    Random reversed(634);
    bool saw_zero = false;
    bool saw_one = false;
    for (int i = 0; i < 600000; ++i) {
        const float v = unit.value();
        const float r = ranged.range(-3.0f, 7.5f);
        // The ends may be given in descending order: a draw of 0 gives the first argument, 5, and
        // a draw of 1 gives the second, 2.
        const float q = reversed.range(5.0f, 2.0f);
        // ASSERT leaves the test at the first bad value; EXPECT could report hundreds of thousands
        // of them.
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        ASSERT_GE(r, -3.0f);
        ASSERT_LE(r, 7.5f);
        ASSERT_GE(q, 2.0f);
        ASSERT_LE(q, 5.0f);
        if (v == 0.0f) {
            saw_zero = true;
            EXPECT_EQ(r, -3.0f);
            EXPECT_EQ(q, 5.0f);
        }
        if (v == 1.0f) {
            saw_one = true;
            EXPECT_EQ(r, 7.5f);
            EXPECT_EQ(q, 2.0f);
        }
    }
    EXPECT_TRUE(saw_zero);
    EXPECT_TRUE(saw_one);
}

TEST(RandomTest, FloatRangeOfOnePointIsThatPoint) {
    Random r(3);
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, IntegersAreHalfOpenAndEven) {
    Random r(11);
    std::map<int, int> counts;
    for (int i = 0; i < 60000; ++i) {
        ++counts[r.range(-2, 4)];
    }
    // The values -2 to 3 make six, so each is expected 60000 / 6 = 10000 times. The margin of 500
    // is more than five standard deviations.
    ASSERT_EQ(counts.size(), 6u);
    EXPECT_EQ(counts.begin()->first, -2);
    EXPECT_EQ(counts.rbegin()->first, 3);
    for (const auto& [value, count] : counts) {
        EXPECT_NEAR(count, 10000, 500) << value;
    }
}

TEST(RandomTest, IntegerEdgeRanges) {
    Random r(5);
    struct Case {
        int min, max;
    };
    // An empty or descending integer range returns min, unlike the float form, which accepts
    // descending ends.
    for (const Case c : {Case{5, 5}, Case{5, 3}, Case{INT_MAX, INT_MIN}}) {
        EXPECT_EQ(r.range(c.min, c.max), c.min) << c.min << " " << c.max;
    }
    bool saw_negative = false;
    bool saw_positive = false;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(r.range(7, 8), 7);
        // This range is 4294967295 wide, too much for an int, so a width computed in int would
        // overflow. Both signs have to turn up.
        const int wide = r.range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        saw_negative = saw_negative || wide < 0;
        saw_positive = saw_positive || wide > 0;
    }
    EXPECT_TRUE(saw_negative && saw_positive);
}

}  // namespace
}  // namespace kw::engine
