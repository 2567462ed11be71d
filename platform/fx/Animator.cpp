/*
 * Runs a state machine whose states play clips on the component's node. Update enters the default
 * state when there is none, otherwise takes at most one transition that holds; it then advances
 * the state's clock, samples the clip and calls the update callbacks. Play and Update both switch
 * states through Enter, which calls the exit callbacks, switches, poses the node and calls the
 * enter callbacks. Parameters are all stored as floats, and a trigger stays set until a transition
 * that tests it is taken or it is reset.
 */
#include "platform/fx/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/Node.h"

namespace platform::fx {
namespace {

constexpr std::string_view kTag = "animator";

}  // namespace

// The reference points into the states vector, so the next AddState may leave it dangling; finish
// setting up one state before adding another.
AnimatorState& Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    states.push_back(std::move(s));
    return states.back();
}

// The reference holds only until the next transition is added.
AnimatorTransition& Animator::AddTransition(std::string from, std::string to,
                                            std::vector<TransitionCondition> conditions) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    transitions.push_back(std::move(t));
    return transitions.back();
}

void Animator::AddParameter(std::string name, ParameterKind kind, float defaultValue) {
    parameters.push_back({std::move(name), kind, defaultValue, defaultValue});
}

AnimatorState* Animator::FindState(std::string_view name) {
    int i = StateIndex(name);
    return i < 0 ? nullptr : &states[static_cast<size_t>(i)];
}

void Animator::AddBehaviour(std::shared_ptr<StateBehaviour> behaviour, std::string_view state) {
    if (!behaviour) return;
    if (state.empty()) {
        everyState_.push_back(std::move(behaviour));
    } else if (AnimatorState* s = FindState(state)) {
        s->behaviours.push_back(std::move(behaviour));
    } else {
        Logf(LogLevel::Warning, kTag, "no state '{}' to attach callbacks to", state);
    }
}

int Animator::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const AnimatorParameter* Animator::FindParam(std::string_view name) const {
    for (const auto& p : parameters) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// Looks up a parameter for the setters. A wrong kind is logged on each call but the value is still
// written; a missing name is logged once and the setter does nothing.
AnimatorParameter* Animator::Param(std::string_view name, ParameterKind kind, const char* use) {
    for (auto& p : parameters) {
        if (p.name == name) {
            if (p.kind != kind && !(kind == ParameterKind::Bool && p.kind == ParameterKind::Trigger)) {
                Logf(LogLevel::Warning, kTag, "parameter '{}' is not of the kind {} expects", name, use);
            }
            return &p;
        }
    }
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.emplace_back(name);
        std::string owner = GetNode() ? GetNode()->Name() : std::string("?");
        Logf(LogLevel::Warning, kTag, "{}: no parameter '{}' ({})", owner, name, use);
    }
    return nullptr;
}

void Animator::SetFloat(std::string_view name, float v) {
    if (auto* p = Param(name, ParameterKind::Float, "SetFloat")) p->value = v;
}
void Animator::SetInteger(std::string_view name, int v) {
    if (auto* p = Param(name, ParameterKind::Int, "SetInteger")) p->value = static_cast<float>(v);
}
void Animator::SetBool(std::string_view name, bool v) {
    if (auto* p = Param(name, ParameterKind::Bool, "SetBool")) p->value = v ? 1.0f : 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
    if (auto* p = Param(name, ParameterKind::Trigger, "SetTrigger")) p->value = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = Param(name, ParameterKind::Trigger, "ResetTrigger")) p->value = 0.0f;
}
// The getters use the quiet lookup: a missing parameter reads as 0 or false with no warning.
float Animator::GetFloat(std::string_view name) const {
    const auto* p = FindParam(name);
    return p ? p->value : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const auto* p = FindParam(name);
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}
bool Animator::GetBool(std::string_view name) const {
    const auto* p = FindParam(name);
    return p && p->value > 0.5f;
}
bool Animator::HasParameter(std::string_view name) const { return FindParam(name) != nullptr; }

AnimatorStateInfo Animator::InfoOf(int index) const {
    AnimatorStateInfo info;
    if (index < 0 || index >= static_cast<int>(states.size())) return info;
    const AnimatorState& s = states[static_cast<size_t>(index)];
    info.name = s.name;
    info.length = s.Length();
    // Uses the clock of the current state, so the result fits only when index is current_. It is
    // not wrapped: 3 s into a 2 s state gives 1.5. A state without length counts as finished, at
    // 1.
    info.normalizedTime = info.length > 0.0f ? stateTime_ / info.length : 1.0f;
    return info;
}

AnimatorStateInfo Animator::CurrentState() const { return InfoOf(current_); }

template <typename F>
void Animator::Notify(int index, F&& call) {
    if (index < 0 || index >= static_cast<int>(states.size())) return;
    AnimatorStateInfo info = InfoOf(index);
    // Copies: a callback may add behaviours or states.
    auto own = states[static_cast<size_t>(index)].behaviours;
    auto every = everyState_;
    AnimatorState& s = states[static_cast<size_t>(index)];
    call(s, own, every, info);
}

void Animator::Enter(int index, float normalizedTime) {
    // Exit callbacks run while current_ still names the old state, so CurrentState describes the
    // state being left. Entering the same state again runs them too.
    if (current_ >= 0) {
        Notify(current_, [&](AnimatorState& s, auto& own, auto& every, const AnimatorStateInfo& info) {
            if (s.onExit) s.onExit(*this, info);
            for (auto& b : own) b->OnStateExit(*this, info);
            for (auto& b : every) b->OnStateExit(*this, info);
        });
    }
    current_ = index;
    // A normalizedTime of 0.5 in a 2 s state starts the clock at 1 s.
    stateTime_ = normalizedTime * states[static_cast<size_t>(index)].Length();
    // Posed before the enter callbacks, so they find the node in the new state's pose.
    ApplyPose();
    bool outer = !updating_;
    updating_ = true;  // a zero-time update asked for by an enter callback only reapplies the pose
    Notify(index, [&](AnimatorState& s, auto& own, auto& every, const AnimatorStateInfo& info) {
        if (s.onEnter) s.onEnter(*this, info);
        for (auto& b : own) b->OnStateEnter(*this, info);
        for (auto& b : every) b->OnStateEnter(*this, info);
    });
    if (outer) updating_ = false;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    int i = StateIndex(state);
    if (i < 0) {
        Logf(LogLevel::Warning, kTag, "no state '{}' to play", state);
        return false;
    }
    Enter(i, normalizedTime);
    return true;
}

bool Animator::Holds(const AnimatorTransition& t) const {
    // The clock is not wrapped, so an exit time of 0.9 also holds in later loops of the clip. With
    // neither exit time nor conditions the transition holds at once.
    if (t.exitTime && CurrentState().normalizedTime < *t.exitTime) return false;
    for (const auto& c : t.conditions) {
        const AnimatorParameter* p = FindParam(c.parameter);
        // A condition on a missing parameter fails, even IfNot and NotEqual.
        if (!p) return false;
        float v = p->value;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v > 0.5f;
                break;
            case ConditionMode::IfNot:
                ok = v <= 0.5f;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = std::abs(v - c.threshold) < 1e-4f;
                break;
            case ConditionMode::NotEqual:
                ok = std::abs(v - c.threshold) >= 1e-4f;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::ApplyPose() {
    if (current_ < 0 || !GetNode()) return;
    const AnimatorState& s = states[static_cast<size_t>(current_)];
    if (s.clip) s.clip->Sample(*GetNode(), stateTime_);
}

void Animator::Update(float dt) {
    // Reached when a callback calls Update: time must not advance and the update callbacks must
    // not run again, or they would recurse.
    if (updating_) {
        ApplyPose();
        return;
    }
    if (states.empty()) return;
    updating_ = true;
    if (current_ < 0) {
        int start = defaultState.empty() ? 0 : StateIndex(defaultState);
        updating_ = false;
        // An unknown default state gives -1, and the first state is used.
        Enter(std::max(0, start), 0.0f);
        updating_ = true;
    } else {
        const std::string& now = states[static_cast<size_t>(current_)].name;
        const AnimatorTransition* chosen = nullptr;
        // Pass 0 tries the transitions without a from state, pass 1 those from the current state,
        // so the former win wherever they stand in the list. Within a pass the first that holds is
        // taken.
        for (int pass = 0; pass < 2 && !chosen; ++pass) {
            for (const auto& t : transitions) {
                bool any = t.from.empty();
                if ((pass == 0) != any) continue;
                if (!any && t.from != now) continue;
                // Without this a lasting condition would restart the state on each update.
                if (any && !t.canTransitionToSelf && t.to == now) continue;
                if (Holds(t)) {
                    chosen = &t;
                    break;
                }
            }
        }
        if (chosen) {
            int to = StateIndex(chosen->to);
            // Only the triggers this transition tests are used up, and before Enter, so one set
            // again by an enter callback survives to the next update.
            for (const auto& c : chosen->conditions) {
                for (auto& p : parameters) {
                    if (p.name == c.parameter && p.kind == ParameterKind::Trigger) p.value = 0.0f;
                }
            }
            if (to >= 0) {
                // Enter raises and lowers the flag itself, so it is raised again afterwards to
                // cover the update callbacks.
                updating_ = false;
                Enter(to, 0.0f);
                updating_ = true;
            } else {
                Logf(LogLevel::Warning, kTag, "transition to unknown state '{}'", chosen->to);
            }
        }
    }
    // Read afresh, as Enter or its callbacks may have changed current_ or the states list.
    const AnimatorState& s = states[static_cast<size_t>(current_)];
    // Negative steps count as zero. A state entered in this update already gets dt: 0.02 s at
    // speeds 1 and 2 adds 0.04 s.
    stateTime_ += std::max(0.0f, dt) * speed * s.speed;
    ApplyPose();
    Notify(current_, [&](AnimatorState& st, auto& own, auto& every, const AnimatorStateInfo& info) {
        if (st.onUpdate) st.onUpdate(*this, info);
        for (auto& b : own) b->OnStateUpdate(*this, info);
        for (auto& b : every) b->OnStateUpdate(*this, info);
    });
    updating_ = false;
}

void Animator::ResetToDefault() {
    for (auto& p : parameters) p.value = p.defaultValue;
    // No exit callbacks run, and the pose stays until the next Update enters the default state.
    current_ = -1;
    stateTime_ = 0.0f;
}

void Animator::OnBecameActive(bool first) {
    // Skipped the first time so that parameters set before activation are kept.
    if (!first) ResetToDefault();
}

Component* Animator::CloneFor(Node&) const {
    auto* copy = new Animator(*this);
    // Behaviours are held by shared pointer, so a plain copy would call the same objects as the
    // source; the clone needs its own added. The functions set on the states are copied along.
    copy->everyState_.clear();
    for (auto& s : copy->states) s.behaviours.clear();
    copy->current_ = -1;
    copy->stateTime_ = 0.0f;
    copy->updating_ = false;
    for (auto& p : copy->parameters) p.value = p.defaultValue;
    return copy;
}

}  // namespace platform::fx
