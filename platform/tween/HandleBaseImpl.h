/*
 * Implements the chainable settings, controls and queries of a tween handle. The handle refers to
 * its core weakly, so each method locks it first; once the core is gone, setters do nothing and
 * queries return false or zero. Setters return the derived handle, so calls chain in its own type.
 * A tween with a parent refuses Kill and Complete, because its sequence drives it.
 */
#pragma once
// Member definitions of HandleBase, shared by the translation units that instantiate it.

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/tween/TweenCore.h"

namespace platform::tween {

template <typename Self>
Self& HandleBase<Self>::SetEase(Ease ease, int flashes) {
    if (auto c = core_.lock()) {
        c->ease = ease;
        c->flashes = flashes;
    }
    return Me();
}

template <typename Self>
Self& HandleBase<Self>::SetDelay(float seconds) {
    // Ignored once the tween has started. Negative delays become 0.
    if (auto c = core_.lock(); c && !c->started) c->delay = std::max(0.0f, seconds);
    return Me();
}

// Zero and values below kInfiniteLoops become one loop, so the only negative count left means
// endless. Inside a sequence that becomes 1 too, which covers SetLoops calls made after the tween
// was added.
template <typename Self>
Self& HandleBase<Self>::SetLoops(int count, LoopType type) {
    if (auto c = core_.lock()) {
        if (count == 0 || count < kInfiniteLoops) count = 1;
        if (c->parent && count < 0) {
            LogWarning("Tween", "endless loops inside a sequence play once");
            count = 1;
        }
        c->loops = count;
        c->loopType = type;
    }
    return Me();
}

template <typename Self>
Self& HandleBase<Self>::SetOwner(std::weak_ptr<const void> owner) {
    if (auto c = core_.lock()) c->BindOwner(std::move(owner));
    return Me();
}

template <typename Self>
Self& HandleBase<Self>::SetLink(NodeHandle node) {
    if (auto c = core_.lock()) c->BindNode(std::move(node));
    return Me();
}

// There is one slot per event: a second call replaces the earlier callback, and an empty function
// clears it.
template <typename Self>
Self& HandleBase<Self>::OnStart(std::function<void()> cb) {
    if (auto c = core_.lock()) c->onStart = std::move(cb);
    return Me();
}

template <typename Self>
Self& HandleBase<Self>::OnUpdate(std::function<void()> cb) {
    if (auto c = core_.lock()) c->onUpdate = std::move(cb);
    return Me();
}

template <typename Self>
Self& HandleBase<Self>::OnStepComplete(std::function<void()> cb) {
    if (auto c = core_.lock()) c->onStepComplete = std::move(cb);
    return Me();
}

template <typename Self>
Self& HandleBase<Self>::OnComplete(std::function<void()> cb) {
    if (auto c = core_.lock()) c->onComplete = std::move(cb);
    return Me();
}

template <typename Self>
Self& HandleBase<Self>::OnKill(std::function<void()> cb) {
    if (auto c = core_.lock()) c->onKill = std::move(cb);
    return Me();
}

// With complete set, the tween is first brought to its end and then finished. The local shared_ptr
// keeps the core alive while callbacks run.
template <typename Self>
void HandleBase<Self>::Kill(bool complete) {
    auto c = core_.lock();
    if (!c || c->dead) return;
    if (c->parent) {
        LogDebug("Tween", "a tween inside a sequence is controlled by its sequence");
        return;
    }
    if (complete) c->CompleteNow();
    c->Finish(true);
}

template <typename Self>
void HandleBase<Self>::Complete() {
    auto c = core_.lock();
    if (!c || c->dead) return;
    if (c->parent) {
        LogDebug("Tween", "a tween inside a sequence is controlled by its sequence");
        return;
    }
    c->CompleteNow();
}

// Looks only at whether the core is dead, so a tween still waiting out its delay counts as active.
template <typename Self>
bool HandleBase<Self>::IsActive() const {
    auto c = core_.lock();
    return c && !c->dead;
}

template <typename Self>
float HandleBase<Self>::Elapsed() const {
    auto c = core_.lock();
    return c ? static_cast<float>(c->position) : 0.0f;
}

// For a sequence this is the length of one pass and grows as parts are added.
template <typename Self>
float HandleBase<Self>::Duration() const {
    auto c = core_.lock();
    return c ? c->duration : 0.0f;
}

// A restarting sequence sets this back to 0 for its parts at each loop.
template <typename Self>
int HandleBase<Self>::CompletedLoops() const {
    auto c = core_.lock();
    return c ? c->stepsDone : 0;
}

}  // namespace platform::tween
