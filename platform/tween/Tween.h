#pragma once
// Tween handles and the controls shared by every tween and sequence. A handle is a weak
// reference: once its tween has finished (completed or killed) every call on it does nothing.
//
// Timing: tweens advance in the Late frame phase by the game's frame delta, in seconds. A
// tween made during a frame takes its first step in that frame's Late phase; tweens made by a
// tween's own callbacks start in the next pass. Nothing is ever called back from the
// function that creates a tween.

#include <functional>
#include <memory>

#include "platform/scene/Node.h"
#include "platform/tween/Ease.h"

namespace platform::tween {

namespace detail {
class TweenCore;
}

enum class LoopType {
    Restart,  // every loop plays from the start again
    Yoyo,     // every other loop plays backwards
};

inline constexpr int kInfiniteLoops = -1;

template <typename Self>
class HandleBase {
  public:
    HandleBase() = default;
    explicit HandleBase(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    Self& SetEase(Ease ease, int flashes = kDefaultFlashes);
    // Waits this long before the first loop; loops repeat without it.
    Self& SetDelay(float seconds);
    // count: plays in all (1 = once); kInfiniteLoops repeats until killed.
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    // The tween does nothing and is dropped, without callbacks, once `owner` has expired.
    Self& SetOwner(std::weak_ptr<const void> owner);
    // Ties the tween to a node: it dies with the node (silently) and counts as one of its
    // tweens for KillTweensOf / CompleteTweensOf.
    Self& SetLink(NodeHandle node);

    // Once, when the delay has passed and the start values are taken.
    Self& OnStart(std::function<void()> cb);
    // After every step that moved the tween.
    Self& OnUpdate(std::function<void()> cb);
    // At the end of each loop.
    Self& OnStepComplete(std::function<void()> cb);
    // Once, at the end of the last loop (also when completed early).
    Self& OnComplete(std::function<void()> cb);
    // Once, when the tween leaves play: after completion, or when killed. Not when its node
    // or owner vanished.
    Self& OnKill(std::function<void()> cb);

    // Stops the tween where it is; `complete` jumps to the end first.
    void Kill(bool complete = false);
    // Jumps to the end and fires the completion. Endless tweens have no end: no effect.
    void Complete();

    // True while the tween is waiting or playing.
    bool IsActive() const;
    // Seconds played since the delay ended, over all loops.
    float Elapsed() const;
    // Length of one loop.
    float Duration() const;
    int CompletedLoops() const;

    std::shared_ptr<detail::TweenCore> Core() const { return core_.lock(); }

  protected:
    Self& Me() { return static_cast<Self&>(*this); }
    std::weak_ptr<detail::TweenCore> core_;
};

class Tween : public HandleBase<Tween> {
  public:
    using HandleBase::HandleBase;
};

// Every tween of `target` (a node, or the object of an owner token): killed (OnKill fires),
// or completed first. Tweens inside sequences are driven by their sequence and left alone.
void KillTweensOf(const void* target, bool complete = false);
void KillTweensOf(const NodeHandle& node, bool complete = false);
void CompleteTweensOf(const void* target);
void CompleteTweensOf(const NodeHandle& node);
// Playing tweens of the target (top level).
int TweensOf(const void* target);

// Advances every tween by dt seconds. The Late frame hook calls it with the frame delta;
// tests and tools may call it directly.
void Update(float dt);
// Kills everything without callbacks (scene teardown, tests).
void KillAll();
// Tweens and sequences in play at top level.
int ActiveCount();

extern template class HandleBase<Tween>;

}  // namespace platform::tween
