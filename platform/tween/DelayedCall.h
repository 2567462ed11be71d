#pragma once
// A call after a game-time delay, run from the Late frame phase. When `owner` is given and
// has expired by then (a disposed view), nothing is called. Kill the handle to cancel.

#include <functional>
#include <memory>

#include "platform/tween/Tween.h"

namespace platform::tween {

Tween DelayedCall(float seconds, std::function<void()> cb, std::weak_ptr<const void> owner = {});

}  // namespace platform::tween
