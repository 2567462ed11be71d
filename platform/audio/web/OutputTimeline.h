#pragma once
// What a browser has played, from two reports it gives: the audio thread says which device
// frames it rendered at which context frames (a run stops where its queue ran dry), and the
// output says which context time is at the speaker at which page time. Together they give
// the device frame being heard at any page time.
//
// The output's timestamps come from its callbacks, which can only be late, so the
// least-delayed one of the last half second anchors the line from page time to context time,
// as the desktop's device clock does with its callbacks.

#include <cstddef>
#include <cstdint>
#include <deque>

namespace platform {

// One render quantum of the audio thread: `frames` device frames from `device` went out at
// context frame `context`; the quantum was `length` long (fewer frames: the queue ran dry);
// `queued` frames were left after it.
struct RenderedQuantum {
    double context = 0.0;
    double device = 0.0;
    int frames = 0;
    int length = 0;
    double queued = 0.0;
};

class OutputTimeline {
  public:
    explicit OutputTimeline(double rate) : rate_(rate) {}

    void OnRendered(const RenderedQuantum& q);
    // Context time `contextSeconds` is at the speaker at page time `pageSeconds`.
    void OnTimestamp(double contextSeconds, double pageSeconds);

    // The context frame at the speaker at page time `now`: through the least-delayed
    // timestamp of the last half second, or the latest one alone (unsmoothed).
    double SpeakerFrame(double now) const;
    double LatestSpeakerFrame(double now) const;
    // The device frame that went out at context frame `context`: in a gap after a run, where
    // the run stopped; past the audio thread's last report, on through what it had queued.
    double DeviceFrameAt(double context) const;
    // Device frames the audio thread has said it rendered.
    double Rendered() const { return rendered_; }
    // Short quanta while frames were expected (the page fell behind).
    int64_t DryQuanta() const { return dry_; }

    // The device frame heard now, never less than before and never past `handedOut`.
    double HeardFrame(double now, double handedOut);
    // The same from the latest timestamp alone, without the floor of earlier answers.
    double PlayedFrame(double now, double handedOut) const;

    void Reset();

  private:
    struct Run {
        double context;
        double device;
        double frames;
    };
    struct Anchor {
        double page;
        double offset;  // context seconds minus page seconds
    };
    static constexpr size_t kRuns = 512;
    static constexpr size_t kAnchors = 256;
    static constexpr double kWindowSeconds = 0.5;
    // How far past its last report the audio thread is taken to have gone on.
    static constexpr double kMaxAheadFrames = 2048.0;

    const double rate_;
    std::deque<Run> runs_;
    std::deque<Anchor> anchors_;
    double reportedEnd_ = 0.0;  // context frame after the last reported quantum
    double queuedAtEnd_ = 0.0;
    double rendered_ = 0.0;
    int64_t dry_ = 0;
    double last_ = 0.0;
};

}  // namespace platform
