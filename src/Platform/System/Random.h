#pragma once
// The runtime's pseudo-random numbers: 15 bits (0..32767), seedable, the same sequence for
// the same seed on every run.

namespace Platform {

constexpr int RAND_LIMIT = 0x7FFF;
// The seed a program starts with before anything seeds it.
constexpr unsigned int RAND_START_SEED = 1;

int Rand();
void SeedRand(unsigned int nSeed);

} // namespace Platform
