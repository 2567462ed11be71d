/*
 * Moves one tween along its timeline. Advance uses up the delay and passes the new position to
 * Goto, which splits it into a loop index and a time within that loop, has Seek show it and then
 * fires the callbacks. CompleteNow takes the same path with the end as its position. A callback
 * may kill the tween, so Goto checks dead again after each one it makes.
 */
#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::tween::detail {
namespace {

// True when the weak pointer never referred to anything (as opposed to having expired).
bool NeverSet(const std::weak_ptr<const void>& w) {
    // An expired pointer still has its control block and so orders differently from an empty one;
    // only a pointer that never had one is equivalent to `empty`.
    std::weak_ptr<const void> empty;
    return !w.owner_before(empty) && !empty.owner_before(w);
}

}  // namespace

void TweenCore::BindNode(NodeHandle n) {
    target = n.Get();
    node = std::move(n);
    hasNode = true;
}

void TweenCore::BindOwner(std::weak_ptr<const void> token) {
    if (NeverSet(token)) {
        owner.reset();
        hasOwner = false;
        return;
    }
    // A node wins as the target: BindNode overwrites it, while the owner's object fills it only if
    // still null.
    if (!target) target = token.lock().get();
    owner = std::move(token);
    hasOwner = true;
}

bool TweenCore::Alive() const {
    if (hasNode) {
        const Node* n = node.Get();
        if (!n || n->Destroyed()) return false;
    }
    return !(hasOwner && owner.expired());
}

double TweenCore::PlayLength() const {
    return static_cast<double>(std::max(0.0f, duration)) * (loops > 0 ? loops : 1);
}

void TweenCore::Advance(double dt) {
    if (dead) return;
    if (!Alive()) {
        Finish(false);
        return;
    }
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay) return;
        // Only the part of the step beyond the delay is played: delay 0.5, 0.4 waited and a step
        // of 0.25 leave 0.15.
        dt = delayElapsed - delay;
        delayElapsed = delay;
    }
    Goto(position + dt, true);
}

void TweenCore::Goto(double p, bool fire) {
    if (dead) return;
    if (!Alive()) {
        Finish(false);
        return;
    }
    if (!started) {
        started = true;
        if (!Begin()) {
            Finish(false);
            return;
        }
        if (fire && onStart) {
            onStart();
            if (dead) return;
            if (!Alive()) {
                Finish(false);
                return;
            }
        }
    }

    // After Begin: a sequence settles its length there.
    const bool endless = Infinite();
    const double total = PlayLength();
    p = std::max(0.0, p);
    if (!endless) p = std::min(p, total);

    const bool atEnd = !endless && p >= total;
    const int loopCount = loops > 0 ? loops : 1;
    int loopIndex;
    double local;
    if (atEnd) {
        loopIndex = loopCount - 1;
        local = duration;
    } else {
        // Not at the end means duration > 0.
        double d = duration;
        // With a duration of 2, p = 5 gives whole = 2 and local = 1. The cap below keeps the cast
        // to int in range on endless tweens.
        double whole = std::floor(p / d);
        loopIndex = whole >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() - 1
                                                             : static_cast<int>(whole);
        local = p - whole * d;
        if (!endless) loopIndex = std::min(loopIndex, loopCount - 1);
    }
    const bool mirrored = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
    position = p;
    if (!atEnd) completed = false;

    const double loopTime = mirrored ? duration - local : local;
    // A loop of no length shows its end, or its start when mirrored, and avoids dividing by zero.
    const double fraction = duration > 0.0f ? loopTime / duration : (mirrored ? 0.0 : 1.0);
    Seek(loopTime, fraction, loopIndex, fire);
    if (dead) return;

    if (fire && onUpdate) {
        onUpdate();
        if (dead) return;
    }

    const int steps = atEnd ? loopCount : loopIndex;
    // Silent or backward moves only reset the count. A forward step from loop 0 to loop 3 fires
    // onStepComplete three times.
    if (!fire || steps < stepsDone) {
        stepsDone = steps;
    } else {
        while (stepsDone < steps) {
            ++stepsDone;
            if (onStepComplete) {
                onStepComplete();
                if (dead) return;
            }
        }
    }

    if (atEnd && !completed) {
        completed = true;
        if (fire && onComplete) {
            onComplete();
            if (dead) return;
        }
        if (!parent) Finish(true);
    }
}

void TweenCore::CompleteNow() {
    if (dead || Infinite()) return;
    delayElapsed = delay;
    Goto(PlayLength(), true);
    if (!dead && !parent) Finish(true);
}

void TweenCore::Finish(bool fireKill) {
    if (dead) return;
    // Set before onKill runs, so a Kill from inside that callback returns at once and onKill fires
    // only once.
    dead = true;
    if (fireKill && onKill) onKill();
    OnFinished(fireKill);
}

}  // namespace platform::tween::detail
