#pragma once
// A tween of one value from its start to a target, read and written through a getter/setter
// pair. The pair is only ever called while the tween's node and owner are alive.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <memory>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenCore.h"

namespace platform::tween::detail {

inline float Lerp(float a, float b, float e) { return a + (b - a) * e; }
template <glm::length_t N>
glm::vec<N, float> Lerp(const glm::vec<N, float>& a, const glm::vec<N, float>& b, float e) {
    return a + (b - a) * e;
}
// Shortest arc; overshooting eases carry on past the target.
inline glm::quat Lerp(const glm::quat& a, const glm::quat& b, float e) {
    glm::quat to = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::slerp(a, to, e));
}

template <typename T>
class Tweener : public TweenCore {
  public:
    std::function<T()> get;  // empty: `from` is fixed
    std::function<void(const T&)> set;
    T from{};
    T to{};

  protected:
    bool Begin() override {
        if (get) from = get();
        return true;
    }
    void Seek(double, double fraction, int, bool) override {
        if (!set) return;
        set(Lerp(from, to, Evaluate(ease, static_cast<float>(fraction), flashes)));
    }
};

// Makes, registers and returns a tweener.
template <typename T>
Tween Make(std::function<T()> get, std::function<void(const T&)> set, T to, float seconds) {
    auto core = std::make_shared<Tweener<T>>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->to = to;
    core->duration = std::max(0.0f, seconds);
    Register(core);
    return Tween(core);
}

}  // namespace platform::tween::detail
