/*
 * Drives timed callbacks from one Tick per frame. Entries are grouped into one chain per
 * TimeState: interval entries each keep their own clock, while the other kinds run on the clock of
 * their chain's head. The manager owns the entries, and the chains link them by raw pointer. Times
 * are in milliseconds.
 */
#include "frame/TimeMgr.h"

#include <limits>

#include "platform/core/Clock.h"

namespace Utils::Time {
namespace {

TimeMgr* gInstance = nullptr;

double NowMs() { return platform::GameTime() * 1000.0; }

}  // namespace

TimeEvent::TimeEvent(CallBackIntFloat callback, TimeState type, int32_t inter, int32_t loopCount, int32_t mid)
    : Interval(inter), oldInterval(inter), loop(loopCount), SumIndex(mid) {
    Back = std::move(callback);
    Type = type;
    // Uses the manager's tick time when there is one, so an entry made inside a callback starts
    // with zero elapsed time.
    LastTime = gInstance ? gInstance->currentTime() : NowMs();
}

TimeMgr::TimeMgr() {
    // Both assignments must precede the sentinel: AddInterEvent returns null without an instance,
    // and the new entry reads the current time.
    gInstance = this;
    currentTime_ = NowMs();
    // The never-firing sentinel is always the first chain.
    AddInterEvent(nullptr, std::numeric_limits<int32_t>::max(), 1);
}

TimeMgr::~TimeMgr() {
    // A newer manager may have taken the slot and must keep it.
    if (gInstance == this) gInstance = nullptr;
}

TimeMgr* TimeMgr::Instance() { return gInstance; }

TimeEvent* TimeMgr::Append(std::unique_ptr<TimeEvent> entry) {
    TimeEvent* raw = entry.get();
    owned.push_back(std::move(entry));
    for (TimeEvent* head : _mgr) {
        if (head->Type != raw->Type) continue;
        TimeEventBase* tail = head;
        while (tail->Next) tail = tail->Next;
        tail->Next = raw;
        return raw;
    }
    _mgr.push_back(raw);
    return raw;
}

void TimeMgr::AddEvent(TimeState inter, CallBackIntFloat callback) {
    // Interval 0 and loop -1 are fillers that the per-frame kinds do not read.
    Append(std::make_unique<TimeEvent>(std::move(callback), inter, 0, -1, 0));
}

TimeEvent* TimeMgr::AddInterEvent(CallBackIntFloat callback, int32_t interTime, int32_t loop) {
    if (!gInstance) return nullptr;
    return gInstance->Append(
        std::make_unique<TimeEvent>(std::move(callback), TimeState::InterTimer, interTime, loop, 0));
}

void TimeMgr::Tick() {
    currentTime_ = NowMs();
    const size_t count = _mgr.size();  // chains made during this tick wait for the next
    for (size_t i = 0; i < count; ++i) {
        // Indexing stays valid if a callback adds a chain and the list grows.
        TimeEvent* head = _mgr[i];
        const double dt = currentTime_ - head->LastTime;
        // Whole 16 ms steps, rounded down: 100 ms gives 6.
        const auto steps = static_cast<int64_t>(dt * 0.0625);
        int32_t first = 0;
        float second = 0.0f;
        switch (head->Type) {
            case TimeState::Float:
                head->LastTime = currentTime_;
                second = static_cast<float>(dt);
                break;
            case TimeState::Share:
                // Short gaps, and those of 301 steps (4816 ms) or more, are passed on whole.
                if (steps <= Number || steps >= 301) {
                    head->LastTime = currentTime_;
                    second = static_cast<float>(dt);
                } else {
                    // A hitch is handed out at 80 ms per frame until caught up.
                    head->LastTime += 80.0;
                    second = 80.0f;
                }
                break;
            case TimeState::Index:
                head->SumIndex += static_cast<int32_t>(steps);
                head->LastTime += static_cast<double>(Interval) * static_cast<double>(steps);
                first = Interval * static_cast<int32_t>(steps);
                break;
            case TimeState::InterTimer:
                // Each interval entry keeps its own clock and repeat count.
                for (TimeEventBase* e = head; e; e = e->Next) {
                    auto* t = static_cast<TimeEvent*>(e);
                    // A negative `loop` never runs out; spent entries stay in the chain and are
                    // skipped.
                    if (!t->Back || (t->loop >= 0 && t->curLoop >= t->loop) || t->Interval <= 0) continue;
                    if (currentTime_ - t->LastTime >= t->Interval) {
                        // Advancing by the interval keeps the remainder, with one firing per tick:
                        // 250 ms at interval 100 fires now and next tick, leaving 50 plus the new
                        // frame's time.
                        t->LastTime += t->Interval;
                        ++t->curLoop;
                        t->Back(t->curLoop, static_cast<float>(t->Interval));
                    }
                }
                // Interval callbacks have already run, so the shared loop below must not call them
                // again.
                continue;
            default:
                continue;
        }
        for (TimeEventBase* e = head; e; e = e->Next) {
            if (e->Back) e->Back(first, second);
        }
    }
}

}  // namespace Utils::Time
