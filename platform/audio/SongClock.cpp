/*
 * Implements the links of the song clock: a reading is pulled from the outermost clock inwards,
 * and a reset travels the same way.
 */
#include "platform/audio/SongClock.h"

#include <algorithm>

#include "platform/core/Clock.h"

namespace platform {

// The mixer is held by reference and must outlive the clock. An unknown rate gives 0 ms per frame,
// so the time stays 0.
VoiceClock::VoiceClock(const Mixer& mixer, VoiceId voice, int rate, DeviceFrame heardDeviceFrame)
    : mixer_(mixer),
      voice_(voice),
      msPerFrame_(rate > 0 ? 1000.0 / rate : 0.0),
      heard_(std::move(heardDeviceFrame)) {}

double VoiceClock::NowMs() { return mixer_.HeardFrame(voice_, heard_ ? heard_() : 0.0) * msPerFrame_; }

OffsetClock::OffsetClock(std::unique_ptr<SongClock> inner, double offsetMs)
    : inner_(std::move(inner)), offsetMs_(offsetMs) {}

ForwardClock::ForwardClock(std::unique_ptr<SongClock> inner) : inner_(std::move(inner)) {}

double ForwardClock::NowMs() {
    const double now = inner_->NowMs();
    // Readings of 100, 99.9 and 101 come out as 100, 100 and 101.
    last_ = valid_ ? std::max(last_, now) : now;
    valid_ = true;
    return last_;
}

void ForwardClock::Reset() {
    valid_ = false;
    inner_->Reset();
}

FrameSampledClock::FrameSampledClock(std::unique_ptr<SongClock> inner, FrameNumber frame)
    : inner_(std::move(inner)), frame_(frame ? std::move(frame) : FrameNumber([] { return FrameCount(); })) {}

double FrameSampledClock::NowMs() {
    const uint64_t frame = frame_();
    // A reset clears `valid_`, so a second reading in the same frame is then taken anew.
    if (!valid_ || frame != sampledIn_) {
        sample_ = inner_->NowMs();
        sampledIn_ = frame;
        valid_ = true;
    }
    return sample_;
}

void FrameSampledClock::Reset() {
    valid_ = false;
    inner_->Reset();
}

}  // namespace platform
