#include "platform/core/Random.h"

#include <random>

namespace platform {
namespace {

std::mt19937_64& Engine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

}  // namespace

int RandomRange(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(Engine());
}

float RandomRange(float lo, float hi) {
    if (hi <= lo) return lo;
    // uniform_real_distribution is half-open; nudging the bound makes hi reachable.
    return std::uniform_real_distribution<float>(lo, std::nextafter(hi, hi + 1.0f))(Engine());
}

void SeedRandom(uint64_t seed) { Engine().seed(seed); }

}  // namespace platform
