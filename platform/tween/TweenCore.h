#pragma once
// The shared state of one tween or sequence, owned by the runner (top level) or by its
// sequence (nested). Handles see it through weak references.

#include <functional>
#include <memory>

#include "platform/scene/Node.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform::tween::detail {

class SequenceCore;

class TweenCore : public std::enable_shared_from_this<TweenCore> {
  public:
    virtual ~TweenCore() = default;

    // Settings.
    float duration = 0.0f;  // one loop
    float delay = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    int flashes = kDefaultFlashes;

    // What the tween lives on.
    NodeHandle node;
    bool hasNode = false;
    std::weak_ptr<const void> owner;
    bool hasOwner = false;
    const void* target = nullptr;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    bool started = false;
    bool completed = false;
    bool dead = false;
    SequenceCore* parent = nullptr;
    double delayElapsed = 0.0;
    double position = 0.0;  // seconds played after the delay
    int stepsDone = 0;

    void BindNode(NodeHandle n);
    void BindOwner(std::weak_ptr<const void> token);
    // The node and owner (when given) still exist.
    bool Alive() const;
    bool Infinite() const { return loops < 0 && duration > 0.0f; }
    // All loops after the delay (one loop when endless).
    double PlayLength() const;

    // Top level: one frame step.
    void Advance(double dt);
    // Puts the tween `p` seconds into its play (delay excluded), firing callbacks when `fire`.
    void Goto(double p, bool fire);
    // Jumps to the end with callbacks; no effect on endless tweens.
    void CompleteNow();
    // Leaves play; OnKill fires when `fireKill`.
    void Finish(bool fireKill);

  protected:
    // Takes the start values; false when they could not be read.
    virtual bool Begin() { return true; }
    // Shows the state `loopTime` seconds into a loop (already mirrored for yoyo); `fraction`
    // is the same as a share of the loop.
    virtual void Seek(double loopTime, double fraction, int loopIndex, bool fire) = 0;
    virtual void OnFinished(bool /*fireKill*/) {}
};

// A tween with nothing to move: delayed calls, intervals, timers.
class TimerCore : public TweenCore {
  protected:
    void Seek(double, double, int, bool) override {}
};

// Adds a new tween to the runner (it starts with the next pass).
void Register(const std::shared_ptr<TweenCore>& core);

}  // namespace platform::tween::detail
