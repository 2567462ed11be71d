#pragma once
// Values that effects read over a particle's life, a line's length or a clip's time: a
// number range drawn at random, a piecewise-linear curve and a colour gradient.

#include <glm/glm.hpp>

#include <vector>

namespace platform::fx {

class FxRandom;

// A number drawn uniformly between min and max (equal: a constant).
struct Range {
    float min = 0.0f;
    float max = 0.0f;
    Range() = default;
    Range(float constant) : min(constant), max(constant) {}  // NOLINT: a plain number is a range
    Range(float lo, float hi) : min(lo), max(hi) {}
    float Draw(FxRandom& random) const;
};

// Keys (time, value) with time in 0..1 for life and length curves; linear between keys,
// held flat before the first and after the last. No keys: 1 everywhere.
struct Curve {
    struct Key {
        float time;
        float value;
    };
    std::vector<Key> keys;

    Curve() = default;
    Curve(std::vector<Key> k) : keys(std::move(k)) {}  // NOLINT
    static Curve Constant(float v) { return Curve({{0.0f, v}}); }
    static Curve Linear(float from, float to) { return Curve({{0.0f, from}, {1.0f, to}}); }
    float Evaluate(float t) const;
};

// Colour keys (time, RGBA); linear between keys. No keys: opaque white.
struct Gradient {
    struct Key {
        float time;
        glm::vec4 color;
    };
    std::vector<Key> keys;

    Gradient() = default;
    Gradient(std::vector<Key> k) : keys(std::move(k)) {}  // NOLINT
    static Gradient Constant(glm::vec4 c) { return Gradient({{0.0f, c}}); }
    static Gradient Linear(glm::vec4 from, glm::vec4 to) { return Gradient({{0.0f, from}, {1.0f, to}}); }
    glm::vec4 Evaluate(float t) const;
};

// A colour drawn between two colours (the same factor for every channel).
struct ColorRange {
    glm::vec4 min{1.0f};
    glm::vec4 max{1.0f};
    ColorRange() = default;
    ColorRange(glm::vec4 constant) : min(constant), max(constant) {}  // NOLINT
    ColorRange(glm::vec4 lo, glm::vec4 hi) : min(lo), max(hi) {}
    glm::vec4 Draw(FxRandom& random) const;
};

}  // namespace platform::fx
