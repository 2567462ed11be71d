/*
 * Runs the mixer from game time instead of a sound device. Each Pump mixes, on the caller's
 * thread, as many frames as the time has moved on since the last one, and a tapped driver passes
 * each block to the headless tap. Open must come first, as Pump does nothing without a mixer.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioDriver.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Clock.h"

namespace platform {
namespace {

class FrameClockedDriver final : public AudioDriver {
  public:
    FrameClockedDriver(const char* name, bool tapped) : name_(name), tapped_(tapped) {}

    const char* Name() const override { return name_; }
    bool Open(Mixer& mixer, std::string*) override {
        mixer_ = &mixer;
        mixer.SetDecodeInline(true);
        // The first frame pulls the time since now.
        pumped_ = true;
        lastTarget_ = std::llround(GameTime() * kOutputRate);
        return true;
    }
    void Close() override {
        if (mixer_) mixer_->SetDecodeInline(false);
        mixer_ = nullptr;
        pumped_ = false;
    }
    // No device queue lies behind the mixer, so a mixed frame counts as heard at once.
    double HeardFrame() override { return mixer_ ? static_cast<double>(mixer_->DeviceFrames()) : 0.0; }
    bool FrameClocked() const override { return true; }

    // A clock that goes back (a new boot) rebases.
    void Pump(double gameTimeSeconds) override {
        if (!mixer_) return;
        // Rounding the total time, not each step, keeps errors from adding up. At 44100 Hz, four
        // steps of 1/144 s (306.25 frames) give 306, 307, 306 and 306, exactly 1225.
        const int64_t target = std::llround(gameTimeSeconds * kOutputRate);
        if (!pumped_ || target < lastTarget_) {
            pumped_ = true;
            lastTarget_ = target;
            return;
        }
        int64_t want = target - lastTarget_;
        lastTarget_ = target;
        constexpr int kBlock = 4096;
        scratch_.resize(static_cast<size_t>(kBlock) * kOutputChannels);
        while (want > 0) {
            // A long step is split to fit the buffer: 10000 frames go as 4096, 4096 and 1808.
            const int n = static_cast<int>(std::min<int64_t>(want, kBlock));
            mixer_->Mix(scratch_.data(), n);
            if (tapped_) {
                if (const AudioTap& tap = HeadlessAudioTap()) tap(scratch_.data(), n);
            }
            want -= n;
        }
    }

  private:
    const char* name_;
    const bool tapped_;
    Mixer* mixer_ = nullptr;
    bool pumped_ = false;
    int64_t lastTarget_ = 0;
    std::vector<float> scratch_;
};

}  // namespace

std::unique_ptr<AudioDriver> CreateFrameClockedAudioDriver(bool tapped) {
    return std::make_unique<FrameClockedDriver>("frame-clocked", tapped);
}

std::unique_ptr<AudioDriver> CreateSilentAudioDriver() {
    // Untapped, so the mix is dropped, yet positions still advance with game time.
    return std::make_unique<FrameClockedDriver>("silent", false);
}

}  // namespace platform
