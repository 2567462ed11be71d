/*
 * Builds a timer core, binds it to the owner, registers it and returns a handle to it.
 */
#include "platform/tween/DelayedCall.h"

#include "platform/tween/TweenCore.h"

namespace platform::tween {

Tween DelayedCall(float seconds, std::function<void()> cb, std::weak_ptr<const void> owner) {
    auto core = std::make_shared<detail::TimerCore>();
    // A negative delay becomes 0.
    core->duration = std::max(0.0f, seconds);
    core->onComplete = std::move(cb);
    core->BindOwner(std::move(owner));
    detail::Register(core);
    return Tween(core);
}

}  // namespace platform::tween
