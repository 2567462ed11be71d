#include "platform/audio/web/OutputTimeline.h"

#include <algorithm>
#include <cmath>

namespace platform {

void OutputTimeline::OnRendered(const RenderedQuantum& q) {
    if (q.frames > 0) {
        if (!runs_.empty()) {
            Run& r = runs_.back();
            if (r.context + r.frames == q.context && r.device + r.frames == q.device) {
                r.frames += q.frames;
            } else {
                runs_.push_back({q.context, q.device, static_cast<double>(q.frames)});
            }
        } else {
            runs_.push_back({q.context, q.device, static_cast<double>(q.frames)});
        }
        if (runs_.size() > kRuns) runs_.pop_front();
        rendered_ = std::max(rendered_, q.device + q.frames);
    }
    // Only once something has played: before it, an empty queue is the start.
    if (q.frames < q.length && rendered_ > 0.0) ++dry_;
    reportedEnd_ = std::max(reportedEnd_, q.context + q.length);
    queuedAtEnd_ = std::max(0.0, q.queued);
}

void OutputTimeline::OnTimestamp(double contextSeconds, double pageSeconds) {
    // Before the first callback the output reports zeros.
    if (pageSeconds <= 0.0 || contextSeconds <= 0.0) return;
    if (!anchors_.empty() && anchors_.back().page == pageSeconds) return;
    anchors_.push_back({pageSeconds, contextSeconds - pageSeconds});
    if (anchors_.size() > kAnchors) anchors_.pop_front();
}

double OutputTimeline::SpeakerFrame(double now) const {
    if (anchors_.empty()) return 0.0;
    // An output that stopped reporting (suspended, stalled) is not taken to play on for long.
    now = std::min(now, anchors_.back().page + kMaxAheadFrames / rate_);
    double offset = anchors_.back().offset;
    for (auto it = anchors_.rbegin(); it != anchors_.rend(); ++it) {
        if (now - it->page > kWindowSeconds) break;
        offset = std::max(offset, it->offset);
    }
    return std::max(0.0, (now + offset) * rate_);
}

double OutputTimeline::LatestSpeakerFrame(double now) const {
    if (anchors_.empty()) return 0.0;
    const Anchor& a = anchors_.back();
    // At most a callback's worth past the latest timestamp: a stalled output stops there.
    const double since = std::clamp(now - a.page, 0.0, kMaxAheadFrames / rate_);
    return std::max(0.0, (a.page + since + a.offset) * rate_);
}

double OutputTimeline::DeviceFrameAt(double context) const {
    if (runs_.empty()) return 0.0;
    if (context <= runs_.front().context) return runs_.front().device;
    const Run& last = runs_.back();
    if (context >= last.context + last.frames) {
        // Up to the audio thread's last report, a gap after the run was silence: the device
        // frame waits there. Past it, on through what was queued then.
        const double ahead = std::min({context - reportedEnd_, queuedAtEnd_, kMaxAheadFrames});
        return last.device + last.frames + std::max(0.0, ahead);
    }
    // The latest run that started at or before `context`.
    auto it = std::upper_bound(runs_.begin(), runs_.end(), context,
                               [](double c, const Run& r) { return c < r.context; });
    const Run& r = *std::prev(it);
    return r.device + std::min(context - r.context, r.frames);
}

double OutputTimeline::HeardFrame(double now, double handedOut) {
    const double heard = std::clamp(DeviceFrameAt(SpeakerFrame(now)), 0.0, std::max(0.0, handedOut));
    last_ = std::max(last_, heard);
    return last_;
}

double OutputTimeline::PlayedFrame(double now, double handedOut) const {
    return std::clamp(DeviceFrameAt(LatestSpeakerFrame(now)), 0.0, std::max(0.0, handedOut));
}

void OutputTimeline::Reset() {
    runs_.clear();
    anchors_.clear();
    reportedEnd_ = 0.0;
    queuedAtEnd_ = 0.0;
    rendered_ = 0.0;
    dry_ = 0;
    last_ = 0.0;
}

}  // namespace platform
