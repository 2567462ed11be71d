#pragma once
// Tweens of any value through a getter/setter pair: widget properties (anchored position,
// colour, alpha, fill, slider value) and plain values. A pair bound to a node is only called
// while the node lives; one bound to an owner token only while the token's object lives.
// The start value is read when the tween starts (after its delay).

#include <glm/glm.hpp>

#include <functional>
#include <memory>

#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"

namespace platform::tween {

Tween PropertyTo(NodeHandle node, std::function<float()> get, std::function<void(const float&)> set, float to,
                 float seconds);
Tween PropertyTo(NodeHandle node, std::function<glm::vec2()> get, std::function<void(const glm::vec2&)> set,
                 const glm::vec2& to, float seconds);
Tween PropertyTo(NodeHandle node, std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
                 const glm::vec3& to, float seconds);
Tween PropertyTo(NodeHandle node, std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                 const glm::vec4& to, float seconds);

Tween PropertyTo(std::weak_ptr<const void> owner, std::function<float()> get,
                 std::function<void(const float&)> set, float to, float seconds);
Tween PropertyTo(std::weak_ptr<const void> owner, std::function<glm::vec2()> get,
                 std::function<void(const glm::vec2&)> set, const glm::vec2& to, float seconds);
Tween PropertyTo(std::weak_ptr<const void> owner, std::function<glm::vec3()> get,
                 std::function<void(const glm::vec3&)> set, const glm::vec3& to, float seconds);
Tween PropertyTo(std::weak_ptr<const void> owner, std::function<glm::vec4()> get,
                 std::function<void(const glm::vec4&)> set, const glm::vec4& to, float seconds);

// A plain value from `from` to `to`, handed to `onValue` on every step (timers, spins).
// Tie it to a node or owner with SetLink / SetOwner when `onValue` touches one.
Tween ValueTo(float from, float to, float seconds, std::function<void(float)> onValue = {});
Tween ValueTo(const glm::vec2& from, const glm::vec2& to, float seconds,
              std::function<void(const glm::vec2&)> onValue = {});
Tween ValueTo(const glm::vec3& from, const glm::vec3& to, float seconds,
              std::function<void(const glm::vec3&)> onValue = {});
Tween ValueTo(const glm::vec4& from, const glm::vec4& to, float seconds,
              std::function<void(const glm::vec4&)> onValue = {});

}  // namespace platform::tween
