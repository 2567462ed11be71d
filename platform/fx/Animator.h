#pragma once
// A state machine of animation states. Each state plays a clip (or none: a code-driven
// state of a given length whose callbacks do the work); transitions move between states on
// float, int, bool and trigger parameters and on normalised time. Normalised time is the
// time in the state divided by its length and keeps growing past 1 (a looping state's whole
// part counts its loops).
//
// One Update: start the default state if none is playing; else take the first transition
// whose conditions hold (transitions from any state first, then the current state's, in
// authored order; triggers it tests are consumed); advance the state's time; apply the
// clip; call the update callbacks. Entering a state applies its clip at time 0 and calls the
// enter callbacks. An Update asked for from inside a callback only reapplies the pose, so a
// callback may "update the animator once with zero time".

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fx/AnimationClip.h"
#include "platform/fx/FxRuntime.h"

namespace platform::fx {

class Animator;

enum class ParameterKind { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterKind kind = ParameterKind::Int;
    float defaultValue = 0.0f;  // bools and triggers: 0 or 1
    float value = 0.0f;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<TransitionCondition> conditions;
    std::optional<float> exitTime;     // normalised time the source state must have reached
    bool canTransitionToSelf = false;  // from any state into the state already playing
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds
    bool IsName(std::string_view n) const { return name == n; }
};

// Callbacks attached to states by the game (the weapon hand's and the hammer's).
class StateBehaviour {
  public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {}
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {}
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) {}
};

struct AnimatorState {
    using Callback = std::function<void(Animator&, const AnimatorStateInfo&)>;
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float length = 1.0f;  // without a clip
    float speed = 1.0f;
    Callback onEnter, onUpdate, onExit;
    std::vector<std::shared_ptr<StateBehaviour>> behaviours;

    float Length() const { return clip ? clip->length : length; }
};

class Animator : public FxComponent {
  public:
    Animator() : FxComponent(Phase::Animate) {}

    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimatorParameter> parameters;
    std::string defaultState;  // empty: the first state
    float speed = 1.0f;

    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr);
    AnimatorTransition& AddTransition(std::string from, std::string to,
                                      std::vector<TransitionCondition> conditions = {});
    void AddParameter(std::string name, ParameterKind kind, float defaultValue = 0.0f);
    AnimatorState* FindState(std::string_view name);
    // Attaches callbacks to one state, or to every state when `state` is empty.
    void AddBehaviour(std::shared_ptr<StateBehaviour> behaviour, std::string_view state = {});

    // Unknown names are warned about once and ignored (reads give 0 / false).
    void SetFloat(std::string_view name, float v);
    void SetInteger(std::string_view name, int v);
    void SetBool(std::string_view name, bool v);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to a state at a normalised time (enter callbacks run); false for an unknown name.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    // One step of `dt` seconds now; 0 applies transitions and the pose without moving time.
    void Update(float dt);
    // The state playing (empty name before the first update).
    AnimatorStateInfo CurrentState() const;
    // Back to the default state (entered on the next update) and the parameters' defaults.
    void ResetToDefault();

    void Step(float dt) override { Update(dt); }
    void OnBecameActive(bool first) override;
    // Copies the machine; the game's behaviours stay with the original.
    Component* CloneFor(Node&) const override;

  private:
    AnimatorParameter* Param(std::string_view name, ParameterKind kind, const char* use);
    const AnimatorParameter* FindParam(std::string_view name) const;
    int StateIndex(std::string_view name) const;
    bool Holds(const AnimatorTransition& t) const;
    void Enter(int index, float normalizedTime);
    void ApplyPose();
    AnimatorStateInfo InfoOf(int index) const;
    template <typename F>
    void Notify(int index, F&& call);

    std::vector<std::shared_ptr<StateBehaviour>> everyState_;
    int current_ = -1;
    float stateTime_ = 0.0f;
    bool updating_ = false;
    mutable std::vector<std::string> warned_;
};

}  // namespace platform::fx
