#pragma once
// Sequences: tweens, intervals and callbacks placed on one timeline and played as one tween.
// A tween put into a sequence leaves the runner and is driven by the sequence only; put it in
// before the sequence's first step, while it has not started itself. Endless loops of a
// nested tween play once. When a sequence plays backwards (yoyo), its tweens move back
// silently and its callbacks do not fire.

#include "platform/tween/Tween.h"

namespace platform::tween {

class Sequence : public HandleBase<Sequence> {
  public:
    using HandleBase::HandleBase;
    // A new empty sequence in play; it ends at once unless something is added this frame.
    static Sequence Create();

    // After everything added so far.
    Sequence& Append(const Tween& tween);
    Sequence& Append(const Sequence& sequence);
    // At the same start as the last thing added.
    Sequence& Join(const Tween& tween);
    Sequence& Join(const Sequence& sequence);
    // At `seconds` from the sequence's start.
    Sequence& Insert(float seconds, const Tween& tween);
    Sequence& Insert(float seconds, const Sequence& sequence);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> cb);
    Sequence& InsertCallback(float seconds, std::function<void()> cb);
};

extern template class HandleBase<Sequence>;

}  // namespace platform::tween
