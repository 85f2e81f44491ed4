#pragma once
// The engine-wide pseudo-random generator. The engine draws every "C runtime" random
// number from here, so sequences are the same on every platform and C library:
// state = state * 22695477 + 1 (mod 2^32), output = (state >> 16) & 32767.

#include <cstdint>

namespace sarn {

constexpr int kRandMax = 32767;

// Next value in 0..kRandMax.
int Rand();

// Sets the state to seed, then advances it once.
void SRand(uint32_t seed);

}  // namespace sarn
