/*
 * Evaluates keyed curves and gradients through one shared sampler and draws random numbers and
 * colours from the caller's generator.
 */
#include "platform/fx/Curve.h"

#include <algorithm>

#include "platform/fx/FxRandom.h"

namespace platform::fx {
namespace {

template <typename K, typename V>
V Sample(const std::vector<K>& keys, float t, V none, V K::*field) {
    if (keys.empty()) return none;
    if (t <= keys.front().time) return keys.front().*field;
    if (t >= keys.back().time) return keys.back().*field;
    // Keys must be sorted by time. A t strictly between the end keys has a neighbour on both
    // sides: keys (0, 2) and (1, 4) at 0.25 give 2.5.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const K& k) { return x < k.time; });
    const K& b = *it;
    const K& a = *(it - 1);
    float span = b.time - a.time;
    float f = span > 0.0f ? (t - a.time) / span : 1.0f;
    return a.*field + (b.*field - a.*field) * f;
}

}  // namespace

// Equal ends draw nothing, so the generator's sequence does not advance.
float Range::Draw(FxRandom& random) const { return min == max ? min : random.Range(min, max); }

float Curve::Evaluate(float t) const { return Sample(keys, t, 1.0f, &Key::value); }

glm::vec4 Gradient::Evaluate(float t) const { return Sample(keys, t, glm::vec4(1.0f), &Key::color); }

glm::vec4 ColorRange::Draw(FxRandom& random) const {
    if (min == max) return min;
    return glm::mix(min, max, random.Unit());
}

}  // namespace platform::fx
