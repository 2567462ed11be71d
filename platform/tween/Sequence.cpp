/*
 * Plays tweens, pauses and callbacks along one timeline as a single tween. The handle's methods
 * work out a position and pass it to the core, which takes parts only until it starts and
 * lengthens its duration to fit them. On each step Seek crosses any loop borders, and Play moves
 * every part that the step touches to its own local time. Callbacks may kill the sequence in the
 * middle of a step, so dead is tested again after each call out.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/tween/HandleBaseImpl.h"
#include "platform/tween/TweenCore.h"

namespace platform::tween {

// Matches the extern template declaration in the header; this is where HandleBase<Sequence> gets
// its code.
template class HandleBase<Sequence>;

namespace detail {

class SequenceCore : public TweenCore {
  public:
    // One part of the timeline. Start and End are worked out on demand, so later changes to delay
    // or loops count: at 1 with delay 0.5 and play length 2 gives 1.5 and 3.5.
    struct Item {
        double at = 0.0;
        std::shared_ptr<TweenCore> tween;  // null for a callback
        std::function<void()> callback;
        double Start() const { return tween ? at + tween->delay : at; }
        double End() const { return tween ? Start() + tween->PlayLength() : at; }
    };

    bool Add(double at, const std::shared_ptr<TweenCore>& child) {
        if (started || dead) {
            LogWarning("Tween", "a sequence takes new parts only before it starts");
            return false;
        }
        if (!child || child.get() == this) return false;
        if (child->dead || child->started || child->parent) {
            LogWarning("Tween", "only a fresh tween can join a sequence");
            return false;
        }
        // An endless part would have no end from which to work out the duration.
        if (child->loops < 0) {
            LogWarning("Tween", "endless loops inside a sequence play once");
            child->loops = 1;
        }
        // From here on the part's own handle refuses Kill and Complete.
        child->parent = this;
        items_.push_back({std::max(0.0, at), child, {}});
        Placed(items_.back());
        return true;
    }

    void AddCallback(double at, std::function<void()> cb) {
        if (started || dead) {
            LogWarning("Tween", "a sequence takes new parts only before it starts");
            return;
        }
        items_.push_back({std::max(0.0, at), nullptr, std::move(cb)});
        Placed(items_.back());
    }

    // A pause is no item, only extra length. With duration 1, a pause of 0.5 makes the next Join
    // start at 1 and the next Append at 1.5.
    void AddInterval(double seconds) {
        if (started || dead) return;
        lastAt_ = duration;
        duration = static_cast<float>(duration + std::max(0.0, seconds));
    }

    // Where the last addition was placed, before its own delay; Join reads it.
    double lastAt_ = 0.0;

  protected:
    // Parts may have changed their delay or loops since they were added.
    bool Begin() override {
        // This can only lengthen the sequence. Parts placed after a changed one keep their
        // positions.
        for (const auto& item : items_) duration = static_cast<float>(std::max<double>(duration, item.End()));
        return true;
    }

    // Brings the parts from time_ in loop_ to loopTime in loopIndex; the fraction is not used.
    // With duration 2, going from 1.5 to 0.5 of the next restart loop plays 1.5 to 2, rewinds,
    // then plays 0 to 0.5.
    void Seek(double loopTime, double, int loopIndex, bool fire) override {
        // Cross each loop boundary in turn so every part sees its own end.
        int guard = 0;
        while (loop_ < loopIndex && guard++ < 1000) {
            if (loopType == LoopType::Restart) {
                Play(time_, duration, fire);
                if (dead) return;
                Rewind();
                time_ = 0.0;
            } else {
                // Even loops run up to the full duration and odd ones back to 0.
                double turn = loop_ % 2 == 0 ? duration : 0.0;
                Play(time_, turn, fire);
                if (dead) return;
                time_ = turn;
            }
            ++loop_;
        }
        // Also covers a jump to an earlier loop, and one that ran into the cap above.
        loop_ = loopIndex;
        Play(time_, loopTime, fire);
        time_ = loopTime;
    }

    // Parts are driven only from here, so they must end with the sequence, started or not.
    void OnFinished(bool fireKill) override {
        for (auto& item : items_) {
            if (item.tween) item.tween->Finish(fireKill);
        }
    }

  private:
    // Taking the maximum lets an early insert leave the total length alone.
    void Placed(const Item& item) {
        lastAt_ = item.at;
        duration = static_cast<float>(std::max<double>(duration, item.End()));
    }

    void Play(double from, double to, bool fire) {
        if (to >= from) {
            for (auto& item : items_) {
                if (!item.tween) {
                    // The range leaves out its start, so a callback on a step border fires once:
                    // at 0.5 it fires in 0 to 0.5, not in 0.5 to 1. Only a fresh pass includes the
                    // start, for callbacks at 0.
                    bool reached = item.at <= to && (item.at > from || (fresh_ && item.at >= from));
                    if (fire && reached && item.callback) {
                        item.callback();
                        if (dead) return;
                    }
                    continue;
                }
                TweenCore& t = *item.tween;
                if (t.dead || to < item.Start()) continue;
                // A finished part would otherwise keep writing its end value over whatever moves
                // the same property next. A short part jumped over by a long step is not yet
                // completed, so it still gets its Goto.
                if (t.completed && from >= item.End()) continue;
                t.Goto(to - item.Start(), fire);
                if (dead) return;
            }
            fresh_ = false;
            return;
        }
        // Reverse order lets the earliest part write last, so its value stands where several parts
        // share a property. Parts never started have no start value to return to.
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (!it->tween || it->tween->dead || !it->tween->started) continue;
            if (from < it->Start()) continue;
            it->tween->Goto(to - it->Start(), false);
            if (dead) return;
        }
        // Back at the start: the next forward pass fires the callbacks at 0 again.
        if (to <= 0.0) fresh_ = true;
    }

    // Back to the start values, latest parts first, for the next restart loop.
    void Rewind() {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (!it->tween || it->tween->dead || !it->tween->started) continue;
            it->tween->Goto(0.0, false);
            // Cleared after the move back, so the next loop counts and completes afresh. The
            // started flag stays set.
            it->tween->stepsDone = 0;
            it->tween->completed = false;
        }
        fresh_ = true;
    }

    std::vector<Item> items_;
    double time_ = 0.0;
    int loop_ = 0;
    // True until the first forward pass, and again after returning to the start.
    bool fresh_ = true;
};

}  // namespace detail

namespace {

// Null for an expired handle. The cast is unchecked and relies on a Sequence handle wrapping a
// SequenceCore, as Create makes it.
detail::SequenceCore* Seq(const std::weak_ptr<detail::TweenCore>& core) {
    return static_cast<detail::SequenceCore*>(core.lock().get());
}

}  // namespace

Sequence Sequence::Create() {
    auto core = std::make_shared<detail::SequenceCore>();
    // The handle is only a weak reference, so the core must be registered before this function
    // lets go of it.
    detail::Register(core);
    return Sequence(core);
}

// The position is the duration at this moment; the tween's own delay is added on top.
Sequence& Sequence::Append(const Tween& tween) {
    if (auto* s = Seq(core_)) s->Add(s->duration, tween.Core());
    return *this;
}

Sequence& Sequence::Append(const Sequence& sequence) {
    if (auto* s = Seq(core_)) s->Add(s->duration, sequence.Core());
    return *this;
}

// After a 1 s tween and an appended 2 s tween, a joined 3 s tween starts at 1 and stretches the
// sequence to 4.
Sequence& Sequence::Join(const Tween& tween) {
    if (auto* s = Seq(core_)) s->Add(s->lastAt_, tween.Core());
    return *this;
}

Sequence& Sequence::Join(const Sequence& sequence) {
    if (auto* s = Seq(core_)) s->Add(s->lastAt_, sequence.Core());
    return *this;
}

// Overlaps are allowed and nothing else is shifted. Negative times become 0.
Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    if (auto* s = Seq(core_)) s->Add(seconds, tween.Core());
    return *this;
}

Sequence& Sequence::Insert(float seconds, const Sequence& sequence) {
    if (auto* s = Seq(core_)) s->Add(seconds, sequence.Core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = Seq(core_)) s->AddInterval(seconds);
    return *this;
}

// A tween appended next gets the same position, but the callback runs first because parts are
// visited in the order they were added.
Sequence& Sequence::AppendCallback(std::function<void()> cb) {
    if (auto* s = Seq(core_)) s->AddCallback(s->duration, std::move(cb));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> cb) {
    if (auto* s = Seq(core_)) s->AddCallback(seconds, std::move(cb));
    return *this;
}

}  // namespace platform::tween
