#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/DeviceClock.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/core/Clock.h"
#include "platform/core/FrameHooks.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

struct Output {
    bool headless = true;
    bool open = false;
    SDL_AudioDeviceID device = 0;
    std::unique_ptr<DeviceClock> clock;
    int hook = -1;
    // headless
    bool pumped = false;
    int64_t lastTarget = 0;
    AudioTap tap;
    std::vector<float> scratch;
};

Output& Out() {
    static Output output;
    return output;
}

void SdlCallback(void*, Uint8* stream, int bytes) {
    Output& o = Out();
    const int frames = bytes / static_cast<int>(sizeof(float) * kOutputChannels);
    Mixer& mixer = AudioMixer();
    if (o.clock) o.clock->OnCallback(mixer.DeviceFrames(), frames, HighResolutionSeconds());
    mixer.Mix(reinterpret_cast<float*>(stream), frames);
}

void FrameWork() {
    Output& o = Out();
    if (o.open && o.headless) PumpHeadlessAudio(GameTime());
    AudioMixer().Reap();
}

bool OpenSdl(std::string& error) {
    Output& o = Out();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = kOutputChannels;
    want.samples = 512;
    want.callback = SdlCallback;
    SDL_AudioSpec have{};
    o.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (o.device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // One buffer is queued ahead of the one being filled.
    o.clock = std::make_unique<DeviceClock>(kOutputRate, have.samples);
    Logf(LogLevel::Info, "audio", "device {} Hz, {} channels, buffer {} frames", have.freq, have.channels,
         have.samples);
    SDL_PauseAudioDevice(o.device, 0);
    return true;
}

void CloseDevice();

}  // namespace

Mixer& AudioMixer() {
    // Never destroyed: sources may be torn down after static destruction begins.
    static Mixer* mixer = new Mixer();
    return *mixer;
}

void InitAudio(bool headless) {
    CloseDevice();
    Output& o = Out();
    o.headless = headless;
    if (!headless) {
        std::string error;
        if (!OpenSdl(error)) {
            Logf(LogLevel::Warning, "audio", "no sound device ({}); the frame loop clocks the audio", error);
            o.headless = true;
        }
    }
    // The first frame pulls the time since now.
    o.pumped = true;
    o.lastTarget = std::llround(GameTime() * kOutputRate);
    o.open = true;
    if (o.hook < 0) o.hook = AddFrameHook(FramePhase::Background, FrameWork, -100);
}

void ShutdownAudio() {
    ReleaseAllMusic();
    CloseDevice();
}

namespace {
void CloseDevice() {
    Output& o = Out();
    if (o.device != 0) {
        SDL_CloseAudioDevice(o.device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        o.device = 0;
    }
    o.clock.reset();
    o.open = false;
    o.headless = true;
    o.pumped = false;
}
}  // namespace

bool AudioHeadless() { return Out().headless; }

double HeardDeviceFrame() {
    Output& o = Out();
    if (o.clock) return o.clock->HeardFrame(HighResolutionSeconds());
    return static_cast<double>(AudioMixer().DeviceFrames());
}

int AudioLatencyFrames() {
    Output& o = Out();
    return o.clock ? o.clock->LatencyFrames() : 0;
}

void PumpHeadlessAudio(double gameTimeSeconds) {
    Output& o = Out();
    const int64_t target = std::llround(gameTimeSeconds * kOutputRate);
    if (!o.pumped || target < o.lastTarget) {
        o.pumped = true;
        o.lastTarget = target;
        return;
    }
    int64_t want = target - o.lastTarget;
    o.lastTarget = target;
    constexpr int kBlock = 4096;
    constexpr size_t kBlockSamples = static_cast<size_t>(kBlock) * kOutputChannels;
    if (o.scratch.size() < kBlockSamples) o.scratch.resize(kBlockSamples);
    Mixer& mixer = AudioMixer();
    while (want > 0) {
        int n = static_cast<int>(std::min<int64_t>(want, kBlock));
        mixer.Mix(o.scratch.data(), n);
        if (o.tap) o.tap(o.scratch.data(), n);
        want -= n;
    }
}

void SetHeadlessAudioTap(AudioTap tap) { Out().tap = std::move(tap); }

}  // namespace platform
