/*
 * Feeds the mixer's sound to an SDL audio device. Open starts the device, after which SDL calls
 * Callback whenever it needs a buffer; Callback reports the buffer to the device clock and has the
 * mixer fill it. The position queries read that same clock, and give 0 while no device is open.
 */
#include "platform/backend/sdl/SdlAudioDriver.h"

#include <SDL2/SDL.h>

#include "platform/audio/DeviceClock.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"

namespace platform::sdl {
namespace {

class SdlAudioDriver final : public AudioDriver {
  public:
    ~SdlAudioDriver() override { SdlAudioDriver::Close(); }

    const char* Name() const override { return "sdl"; }

    bool Open(Mixer& mixer, std::string* error) override {
        // Opening again replaces the earlier device; on a closed driver this does nothing.
        Close();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (error) *error = SDL_GetError();
            return false;
        }
        mixer_ = &mixer;
        SDL_AudioSpec want{};
        want.freq = kOutputRate;
        want.format = AUDIO_F32SYS;
        want.channels = kOutputChannels;
        want.samples = 512;
        want.callback = &SdlAudioDriver::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // With no format changes allowed, SDL converts for the hardware itself, so the callback
        // can count on float samples at kOutputRate.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            if (error) *error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            mixer_ = nullptr;
            return false;
        }
        // One buffer is queued ahead of the one being filled.
        clock_ = std::make_unique<DeviceClock>(kOutputRate, have.samples);
        Logf(LogLevel::Info, "audio", "device {} Hz, {} channels, buffer {} frames", have.freq, have.channels,
             have.samples);
        // SDL opens a device paused. It starts only here, because Callback uses mixer_ and clock_
        // without checking them.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void Close() override {
        if (device_ == 0) return;
        // Returns once the callback has finished: nothing of the mixer is in use after it.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = 0;
        clock_.reset();
        mixer_ = nullptr;
    }

    double HeardFrame() override { return clock_ ? clock_->HeardFrame(HighResolutionSeconds()) : 0.0; }
    double PlayedFrame() override { return clock_ ? clock_->PlayedFrame(HighResolutionSeconds()) : 0.0; }
    int LatencyFrames() const override { return clock_ ? clock_->LatencyFrames() : 0; }

  private:
    static void Callback(void* self, Uint8* stream, int bytes) {
        auto* driver = static_cast<SdlAudioDriver*>(self);
        // A frame is one float per channel: in stereo 4096 bytes / (4 * 2) = 512 frames.
        const int frames = bytes / static_cast<int>(sizeof(float) * kOutputChannels);
        Mixer& mixer = *driver->mixer_;
        // The clock gets the mixer's position as it stands before this buffer is mixed.
        driver->clock_->OnCallback(mixer.DeviceFrames(), frames, HighResolutionSeconds());
        mixer.Mix(reinterpret_cast<float*>(stream), frames);
    }

    SDL_AudioDeviceID device_ = 0;
    Mixer* mixer_ = nullptr;
    std::unique_ptr<DeviceClock> clock_;
};

}  // namespace

std::unique_ptr<AudioDriver> CreateSdlAudioDriver() { return std::make_unique<SdlAudioDriver>(); }

}  // namespace platform::sdl
