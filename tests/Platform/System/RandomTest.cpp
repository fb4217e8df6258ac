/*
 * Checks that the seed alone fixes the generator's sequence: a thousand numbers drawn from seed 1
 * are recorded, compared with known first values, then drawn again after reseeding.
 */
#include "Platform/System/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Random, SameSeedSameFifteenBitSequence)
{
    Platform::SeedRand(1);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        int n = Platform::Rand();
        ASSERT_GE(n, 0);
        ASSERT_LE(n, Platform::RAND_LIMIT);
        first.push_back(n);
    }
    // The runtime's generator starts 41, 18467, 6334 from seed 1.
    EXPECT_EQ(41, first[0]);
    EXPECT_EQ(18467, first[1]);
    EXPECT_EQ(6334, first[2]);
    Platform::SeedRand(1);
    for (int n : first)
        ASSERT_EQ(n, Platform::Rand());
}

} // namespace
