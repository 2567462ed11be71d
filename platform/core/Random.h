#pragma once
// Uniform random ranges. The generator is seeded from the system at start; tests may seed it.

#include <cstdint>

namespace platform {

// An integer from lo (inclusive) to hi (exclusive); lo when hi <= lo.
int RandomRange(int lo, int hi);
// A float from lo to hi, both inclusive.
float RandomRange(float lo, float hi);
void SeedRandom(uint64_t seed);

}  // namespace platform
