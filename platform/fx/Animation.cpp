/*
 * Plays one clip at a time on the component's node. Play poses the node at time zero at once, then
 * each Step advances the clock and samples the clip again until it ends or is stopped.
 */
#include "platform/fx/Animation.h"

#include "platform/core/Log.h"
#include "platform/scene/Node.h"

namespace platform::fx {

const AnimationClip* Animation::Find(std::string_view name) const {
    if (name.empty()) name = clip;
    for (const auto& c : clips) {
        // With no name and no default clip, the first non-null entry matches.
        if (c && (name.empty() || c->name == name)) return c.get();
    }
    return nullptr;
}

bool Animation::Play(std::string_view name) {
    const AnimationClip* c = Find(name);
    if (!c) {
        Logf(LogLevel::Warning, "animation", "{}: no clip '{}'", GetNode() ? GetNode()->Name() : "?", name);
        return false;
    }
    // Only borrowed: the clips list has to keep the clip alive while it plays.
    playing_ = c;
    time_ = 0.0f;
    if (GetNode()) c->Sample(*GetNode(), 0.0f);
    return true;
}

void Animation::Stop() { playing_ = nullptr; }

bool Animation::IsPlaying(std::string_view name) const {
    return playing_ && (name.empty() || playing_->name == name);
}

void Animation::Step(float dt) {
    if (!playing_ || !GetNode()) return;
    time_ += dt;
    const AnimationClip* c = playing_;
    c->Sample(*GetNode(), time_);
    // Tested after sampling, so the end pose is applied before the clip stops.
    if (!c->loop && time_ >= c->length) playing_ = nullptr;
}

void Animation::OnBecameActive(bool) {
    if (playAutomatically && !clips.empty()) Play();
}

Component* Animation::CloneFor(Node&) const {
    auto* copy = new Animation(*this);
    copy->playing_ = nullptr;
    copy->time_ = 0.0f;
    return copy;
}

}  // namespace platform::fx
