#pragma once
// The generator each effect owns, so one effect's draws never depend on another's: a
// fixed seed replays the same effect every time, and seeds drawn from the platform's
// generator replay whole runs once that generator is seeded.

#include <cstdint>

namespace platform::fx {

class FxRandom {
  public:
    explicit FxRandom(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed) {
        state_ = (static_cast<uint64_t>(seed) << 1) | 1u;
        Next();
    }

    // PCG-XSH-RR: small state, good enough spread for visuals.
    uint32_t Next() {
        uint64_t old = state_;
        state_ = old * 6364136223846793005ull + 1442695040888963407ull;
        auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    // 0..1 inclusive.
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777215.0f); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

  private:
    uint64_t state_ = 0;
};

}  // namespace platform::fx
