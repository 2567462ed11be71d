#pragma once
// The one per-frame scheduler. Participants register a callback once and are called every
// frame with the elapsed milliseconds, grouped in chains by kind.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Component.h"

namespace Utils::Time {

enum class TimeState : uint8_t { InterTimer = 1, Index = 16, Float = 32, Share = 64 };

using CallBackIntFloat = std::function<void(int32_t, float)>;

class TimeEventBase {
  public:
    virtual ~TimeEventBase() = default;
    TimeState Type{TimeState::Float};
    CallBackIntFloat Back;
    TimeEventBase* Next = nullptr;
};

class TimeEvent : public TimeEventBase {
  public:
    TimeEvent(CallBackIntFloat callback, TimeState type, int32_t inter, int32_t loop, int32_t mid);

    double LastTime = 0.0;  // ms; meaningful on a chain's head (and on interval entries)
    int32_t Interval = 0;
    int32_t oldInterval = 0;
    int32_t loop = -1;
    int32_t curLoop = 0;
    int32_t SumIndex = 0;
};

class TimeMgr : public platform::Component {
  public:
    static constexpr int32_t Interval = 16;
    static constexpr int32_t Number = 5;

    // Attached to the persistent root at boot; becomes the instance.
    TimeMgr();
    ~TimeMgr() override;
    static TimeMgr* Instance();

    void AddEvent(TimeState inter, CallBackIntFloat callback);
    static TimeEvent* AddInterEvent(CallBackIntFloat callback, int32_t interTime, int32_t loop);

    // One tick: called by the frame loop once per frame.
    void Tick();
    double currentTime() const { return currentTime_; }
    size_t ChainCount() const { return _mgr.size(); }

  private:
    TimeEvent* Append(std::unique_ptr<TimeEvent> entry);

    std::vector<TimeEvent*> _mgr;                  // chain heads, in order of first registration
    std::deque<std::unique_ptr<TimeEvent>> owned;  // every entry, for the life of the scheduler
    double currentTime_ = 0.0;
};

}  // namespace Utils::Time
