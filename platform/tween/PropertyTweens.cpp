/*
 * Builds tweens that work through a getter and setter, or that hand plain values to a callback.
 * The public overloads only fix the value type and pass on to three templates: one ties the tween
 * to a node, one to an owner token, and one supplies the start value itself because there is no
 * getter. Binding follows straight after creation, before the caller gets the handle.
 */
#include "platform/tween/PropertyTweens.h"

#include "platform/core/Log.h"
#include "platform/tween/Tweener.h"

namespace platform::tween {
namespace {

template <typename T>
Tween OnNode(NodeHandle node, std::function<T()> get, std::function<void(const T&)> set, const T& to,
             float seconds) {
    // A missing node gives an empty handle, on which chained setters do nothing, so callers need
    // no check of their own.
    if (!node) {
        LogWarning("Tween", "property tween of a missing node ignored");
        return {};
    }
    Tween t = detail::Make<T>(std::move(get), std::move(set), to, seconds);
    t.Core()->BindNode(std::move(node));
    return t;
}

// The token is not tested here: even an expired one yields a tween, bound to that token.
template <typename T>
Tween OnOwner(std::weak_ptr<const void> owner, std::function<T()> get, std::function<void(const T&)> set,
              const T& to, float seconds) {
    Tween t = detail::Make<T>(std::move(get), std::move(set), to, seconds);
    t.Core()->BindOwner(std::move(owner));
    return t;
}

template <typename T, typename Cb>
Tween Value(const T& from, const T& to, float seconds, Cb onValue) {
    std::function<void(const T&)> set;
    // An empty callback must leave the setter empty. Wrapped in the lambda, it would look like a
    // valid setter and throw std::bad_function_call when called.
    if (onValue) set = [cb = std::move(onValue)](const T& v) { cb(v); };
    Tween t = detail::Make<T>({}, std::move(set), to, seconds);
    // With no getter to read, the start value is written straight into the core. The cast is
    // unchecked and relies on Make having been given the same T.
    static_cast<detail::Tweener<T>*>(t.Core().get())->from = from;
    return t;
}

}  // namespace

Tween PropertyTo(NodeHandle node, std::function<float()> get, std::function<void(const float&)> set, float to,
                 float seconds) {
    return OnNode<float>(std::move(node), std::move(get), std::move(set), to, seconds);
}
Tween PropertyTo(NodeHandle node, std::function<glm::vec2()> get, std::function<void(const glm::vec2&)> set,
                 const glm::vec2& to, float seconds) {
    return OnNode<glm::vec2>(std::move(node), std::move(get), std::move(set), to, seconds);
}
Tween PropertyTo(NodeHandle node, std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
                 const glm::vec3& to, float seconds) {
    return OnNode<glm::vec3>(std::move(node), std::move(get), std::move(set), to, seconds);
}
Tween PropertyTo(NodeHandle node, std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                 const glm::vec4& to, float seconds) {
    return OnNode<glm::vec4>(std::move(node), std::move(get), std::move(set), to, seconds);
}

// The weak token does not keep its object alive. The getter and setter should not capture a
// shared_ptr to that object, or the tween itself would stop the token from expiring.
Tween PropertyTo(std::weak_ptr<const void> owner, std::function<float()> get,
                 std::function<void(const float&)> set, float to, float seconds) {
    return OnOwner<float>(std::move(owner), std::move(get), std::move(set), to, seconds);
}
Tween PropertyTo(std::weak_ptr<const void> owner, std::function<glm::vec2()> get,
                 std::function<void(const glm::vec2&)> set, const glm::vec2& to, float seconds) {
    return OnOwner<glm::vec2>(std::move(owner), std::move(get), std::move(set), to, seconds);
}
Tween PropertyTo(std::weak_ptr<const void> owner, std::function<glm::vec3()> get,
                 std::function<void(const glm::vec3&)> set, const glm::vec3& to, float seconds) {
    return OnOwner<glm::vec3>(std::move(owner), std::move(get), std::move(set), to, seconds);
}
Tween PropertyTo(std::weak_ptr<const void> owner, std::function<glm::vec4()> get,
                 std::function<void(const glm::vec4&)> set, const glm::vec4& to, float seconds) {
    return OnOwner<glm::vec4>(std::move(owner), std::move(get), std::move(set), to, seconds);
}

// Bound to nothing until SetLink or SetOwner is called. Without onValue it is a pure timer:
// ValueTo(0, 1, 2) with an OnComplete callback simply waits two seconds.
Tween ValueTo(float from, float to, float seconds, std::function<void(float)> onValue) {
    return Value<float>(from, to, seconds, std::move(onValue));
}
Tween ValueTo(const glm::vec2& from, const glm::vec2& to, float seconds,
              std::function<void(const glm::vec2&)> onValue) {
    return Value<glm::vec2>(from, to, seconds, std::move(onValue));
}
Tween ValueTo(const glm::vec3& from, const glm::vec3& to, float seconds,
              std::function<void(const glm::vec3&)> onValue) {
    return Value<glm::vec3>(from, to, seconds, std::move(onValue));
}
Tween ValueTo(const glm::vec4& from, const glm::vec4& to, float seconds,
              std::function<void(const glm::vec4&)> onValue) {
    return Value<glm::vec4>(from, to, seconds, std::move(onValue));
}

}  // namespace platform::tween
