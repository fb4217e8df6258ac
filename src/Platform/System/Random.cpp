#include "Platform/System/Random.h"

#include <cstdint>

namespace Platform {

namespace {
uint32_t g_nRandState = RAND_START_SEED;
}

int Rand()
{
    // A linear congruential generator whose upper bits give the 15-bit result.
    g_nRandState = g_nRandState * 214013u + 2531011u;
    return static_cast<int>((g_nRandState >> 16) & RAND_LIMIT);
}

void SeedRand(unsigned int nSeed) { g_nRandState = nSeed; }

} // namespace Platform
