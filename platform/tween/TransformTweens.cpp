/*
 * Creates tweens for a node's position, scale and rotation, plus a position shake. Most functions
 * wrap a getter and setter of the node and go through OnNode, which rejects a null node and binds
 * the tween to the node's handle. The shake has its own core: it lays out random offsets once when
 * it starts, then moves between them on every step. Callbacks and cores hold the raw node pointer,
 * so that binding must be made before the tween can run.
 */
#include "platform/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/tween/Tweener.h"

namespace platform::tween {
namespace {

// Node tweens capture the raw node: the core checks its handle before every read and write.
template <typename T>
Tween OnNode(Node* node, std::function<T()> get, std::function<void(const T&)> set, T to, float seconds) {
    // Must come before node->Handle() below. The public functions pass null through to this check.
    if (!node) {
        LogWarning("Tween", "tween of a missing node ignored");
        return {};
    }
    Tween t = detail::Make<T>(std::move(get), std::move(set), to, seconds);
    t.Core()->BindNode(node->Handle());
    return t;
}

// Each write reads the position afresh and replaces one component, so x and y tweens can run
// together on one node. At (1, 2, 3), writing x = 5 gives (5, 2, 3).
template <int Axis>
Tween WorldAxis(Node* node, float v, float seconds) {
    // T is named because it cannot be deduced from lambdas.
    return OnNode<float>(
        node, [node] { return node->Position()[Axis]; },
        [node](const float& x) {
            glm::vec3 p = node->Position();
            p[Axis] = x;
            node->SetPosition(p);
        },
        v, seconds);
}

template <int Axis>
Tween LocalAxis(Node* node, float v, float seconds) {
    return OnNode<float>(
        node, [node] { return node->LocalPosition()[Axis]; },
        [node](const float& x) {
            glm::vec3 p = node->LocalPosition();
            p[Axis] = x;
            node->SetLocalPosition(p);
        },
        v, seconds);
}

// Shakes along a path of offsets from the rest position. It uses node unchecked, relying on the
// handle bound in ShakePosition.
class ShakeCore : public detail::TweenCore {
  public:
    Node* node = nullptr;
    glm::vec3 strength{0.0f};
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;

  protected:
    bool Begin() override {
        rest_ = node->LocalPosition();
        // At least two swings, one to each side.
        const int n = std::max(3, static_cast<int>(std::lround(vibrato * duration)));
        // One key more than there are segments. The first and last stay zero, so the shake begins
        // and ends at rest. At vibrato 10 over 1 s there are 11 keys, and with fadeOut the scale
        // falls from 0.9 to 0.1 between them.
        keys_.assign(static_cast<size_t>(n) + 1, glm::vec3(0.0f));
        // Must be set before the first OnAxes call, which reads it.
        mask_ = glm::vec3(strength.x != 0.0f, strength.y != 0.0f, strength.z != 0.0f);
        glm::vec3 dir = OnAxes(RandomDirection());
        for (int k = 1; k < n; ++k) {
            const float scale = fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(n) : 1.0f;
            keys_[static_cast<size_t>(k)] = strength * dir * scale;
            dir = NextDirection(dir);
        }
        return true;
    }

    void Seek(double, double fraction, int, bool) override {
        const float e = Evaluate(ease, static_cast<float>(fraction), flashes);
        // Easings such as Back overshoot 0 to 1, which would index outside the keys, hence the
        // clamp.
        const float at = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(keys_.size() - 1);
        // Capped so that i + 1 stays valid. With 11 keys, e = 0.25 gives at 2.5, halfway from key
        // 2 to key 3; e = 1 gives i = 9 and u = 1, exactly the last key.
        const size_t i = std::min(keys_.size() - 2, static_cast<size_t>(at));
        const float u = at - static_cast<float>(i);
        // Written from the stored rest position, so other changes to the local position during the
        // shake are overwritten.
        node->SetLocalPosition(rest_ + detail::Lerp(keys_[i], keys_[i + 1], u));
    }

  private:
    // An even spread over the unit sphere: uniform height z, uniform angle, and the circle's
    // radius at that height. For z = 0.6 the radius is 0.8.
    static glm::vec3 RandomDirection() {
        const float z = RandomRange(-1.0f, 1.0f);
        const float a = glm::radians(RandomRange(0.0f, 360.0f));
        // Rounding could push 1 - z * z slightly below zero, and sqrt would then give NaN.
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return {r * std::cos(a), r * std::sin(a), z};
    }

    // Roughly back the other way, straying up to `randomness` degrees.
    glm::vec3 NextDirection(const glm::vec3& dir) const {
        // The rotation axis must be perpendicular to dir. A random direction almost parallel to
        // dir gives a near-zero cross product, so z is tried next, then x for a dir that lies
        // along z itself.
        glm::vec3 axis = glm::cross(dir, RandomDirection());
        if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(dir, glm::vec3(0.0f, 0.0f, 1.0f));
        if (glm::dot(axis, axis) < 1e-8f) axis = glm::vec3(1.0f, 0.0f, 0.0f);
        const float spread = std::clamp(randomness, 0.0f, 180.0f);
        const float angle = glm::radians(RandomRange(-spread, spread));
        // Turns the reversed direction by the random angle, then drops the still axes. With
        // strength (2, 0, 0) and randomness 60, the x part keeps its reversed sign and is
        // normalised back to 1, so the keys swap sides each time.
        return OnAxes(glm::angleAxis(angle, glm::normalize(axis)) * -dir);
    }

    // Only the axes that shake: a one-axis shake swings its full strength to each side.
    glm::vec3 OnAxes(glm::vec3 d) const {
        d *= mask_;
        // Masking can leave almost nothing, which normalize cannot handle, so the first shaking
        // axis is used. With zero strength this ends at z, and the keys are still zero.
        if (glm::dot(d, d) < 1e-8f) {
            d = mask_.x != 0.0f   ? glm::vec3(1, 0, 0)
                : mask_.y != 0.0f ? glm::vec3(0, 1, 0)
                                  : glm::vec3(0, 0, 1);
        }
        return glm::normalize(d);
    }

    // Local position read once in Begin; loops do not read it again.
    glm::vec3 rest_{0.0f};
    glm::vec3 mask_{1.0f};
    std::vector<glm::vec3> keys_;
};

}  // namespace

// Writes all three axes on every step, so it overrides a single-axis move running on the same
// node.
Tween MoveTo(Node* node, const glm::vec3& target, float seconds) {
    return OnNode<glm::vec3>(
        node, [node] { return node->Position(); }, [node](const glm::vec3& p) { node->SetPosition(p); },
        target, seconds);
}
Tween MoveXTo(Node* node, float x, float seconds) { return WorldAxis<0>(node, x, seconds); }
Tween MoveYTo(Node* node, float y, float seconds) { return WorldAxis<1>(node, y, seconds); }
Tween MoveZTo(Node* node, float z, float seconds) { return WorldAxis<2>(node, z, seconds); }

Tween LocalMoveTo(Node* node, const glm::vec3& target, float seconds) {
    return OnNode<glm::vec3>(
        node, [node] { return node->LocalPosition(); },
        [node](const glm::vec3& p) { node->SetLocalPosition(p); }, target, seconds);
}
Tween LocalMoveXTo(Node* node, float x, float seconds) { return LocalAxis<0>(node, x, seconds); }
Tween LocalMoveYTo(Node* node, float y, float seconds) { return LocalAxis<1>(node, y, seconds); }
Tween LocalMoveZTo(Node* node, float z, float seconds) { return LocalAxis<2>(node, z, seconds); }

Tween ScaleTo(Node* node, const glm::vec3& target, float seconds) {
    return OnNode<glm::vec3>(
        node, [node] { return node->LocalScale(); }, [node](const glm::vec3& s) { node->SetLocalScale(s); },
        target, seconds);
}
Tween ScaleTo(Node* node, float uniform, float seconds) { return ScaleTo(node, glm::vec3(uniform), seconds); }

// Fast goes through a quaternion, where whole turns vanish: (0, 0, 720) is the same orientation as
// (0, 0, 0). The other mode interpolates the angles themselves, so it passes through 360 on the
// way.
Tween RotateTo(Node* node, const glm::vec3& eulerDegrees, float seconds, RotateMode mode) {
    if (mode == RotateMode::Fast) return RotateQuatTo(node, EulerToQuat(eulerDegrees), seconds);
    return OnNode<glm::vec3>(
        node, [node] { return node->EulerAngles(); }, [node](const glm::vec3& e) { node->SetEulerAngles(e); },
        eulerDegrees, seconds);
}

Tween LocalRotateTo(Node* node, const glm::vec3& eulerDegrees, float seconds, RotateMode mode) {
    if (mode == RotateMode::Fast) return LocalRotateQuatTo(node, EulerToQuat(eulerDegrees), seconds);
    return OnNode<glm::vec3>(
        node, [node] { return node->LocalEulerAngles(); },
        [node](const glm::vec3& e) { node->SetLocalEulerAngles(e); }, eulerDegrees, seconds);
}

Tween RotateQuatTo(Node* node, const glm::quat& target, float seconds) {
    return OnNode<glm::quat>(
        node, [node] { return node->Rotation(); }, [node](const glm::quat& q) { node->SetRotation(q); },
        target, seconds);
}

Tween LocalRotateQuatTo(Node* node, const glm::quat& target, float seconds) {
    return OnNode<glm::quat>(
        node, [node] { return node->LocalRotation(); },
        [node](const glm::quat& q) { node->SetLocalRotation(q); }, target, seconds);
}

Tween ShakePosition(Node* node, float seconds, const glm::vec3& strength, int vibrato, float randomness,
                    bool fadeOut) {
    if (!node) {
        LogWarning("Tween", "shake of a missing node ignored");
        return {};
    }
    // Built by hand rather than through Make, so the duration clamp, the binding and the
    // registration are all done here.
    auto core = std::make_shared<ShakeCore>();
    core->node = node;
    core->strength = strength;
    // Kept at 1 or more. Short shakes still get three segments, as Begin sets that minimum.
    core->vibrato = std::max(1, vibrato);
    core->randomness = randomness;
    core->fadeOut = fadeOut;
    core->duration = std::max(0.0f, seconds);
    // The default OutQuad would crowd the swings into the start and slow them towards the end. A
    // later SetEase still changes this timing.
    core->ease = Ease::Linear;  // the fade is in the keys
    core->BindNode(node->Handle());
    // The returned handle is weak, so registration comes before the local pointer goes, and after
    // every field is set.
    detail::Register(core);
    return Tween(core);
}

}  // namespace platform::tween
