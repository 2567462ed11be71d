#pragma once
// The song clock of a run, built from small clocks that each do one job and wrap another:
//
//   FrameSampledClock   one reading per frame: every reader in a frame sees the same time
//   └ ForwardClock      never goes back between resets (a reading may wobble by a sample)
//     └ OffsetClock     the latency correction of the settings, in ms
//       └ VoiceClock    the song frame being heard: the device's heard frame (its position
//                       less what is queued ahead of the speaker) through the voice's record
//
// Play, pause, seek, stop, replay and release reset the chain, so the next reading is taken
// afresh and may go back (a replay starts at 0).

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio/Mixer.h"

namespace platform {

class SongClock {
  public:
    virtual ~SongClock() = default;
    // Song time in ms.
    virtual double NowMs() = 0;
    // Forgets what was kept between readings.
    virtual void Reset() {}
};

class VoiceClock final : public SongClock {
  public:
    using DeviceFrame = std::function<double()>;
    VoiceClock(const Mixer& mixer, VoiceId voice, int rate, DeviceFrame heardDeviceFrame);
    double NowMs() override;

  private:
    const Mixer& mixer_;
    const VoiceId voice_;
    const double msPerFrame_;
    DeviceFrame heard_;
};

class OffsetClock final : public SongClock {
  public:
    OffsetClock(std::unique_ptr<SongClock> inner, double offsetMs);
    double NowMs() override { return inner_->NowMs() + offsetMs_; }
    void Reset() override { inner_->Reset(); }
    void SetOffsetMs(double ms) { offsetMs_ = ms; }
    double OffsetMs() const { return offsetMs_; }

  private:
    std::unique_ptr<SongClock> inner_;
    double offsetMs_;
};

class ForwardClock final : public SongClock {
  public:
    explicit ForwardClock(std::unique_ptr<SongClock> inner);
    double NowMs() override;
    void Reset() override;

  private:
    std::unique_ptr<SongClock> inner_;
    double last_ = 0.0;
    bool valid_ = false;
};

class FrameSampledClock final : public SongClock {
  public:
    using FrameNumber = std::function<uint64_t()>;
    // `frame` says which frame is running (the frame loop's count by default).
    explicit FrameSampledClock(std::unique_ptr<SongClock> inner, FrameNumber frame = nullptr);
    double NowMs() override;
    void Reset() override;

  private:
    std::unique_ptr<SongClock> inner_;
    FrameNumber frame_;
    uint64_t sampledIn_ = 0;
    double sample_ = 0.0;
    bool valid_ = false;
};

}  // namespace platform
