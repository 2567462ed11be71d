#pragma once
// The sound output: the one mixer, played by the driver the backend provides (a sound card,
// or the frame-clocked output of the headless backend, where a frame of T ms pulls exactly
// T ms of samples).

#include <functional>
#include <memory>

#include "platform/audio/AudioDriver.h"
#include "platform/audio/Mixer.h"

namespace platform {

// Opens the output through `driver`. When it cannot open (no sound card), a silent
// frame-clocked output takes its place, so the song clock still runs. Calling it again
// reopens. Also reads the audio settings of the data folder's cadence.cfg.
void InitAudio(std::unique_ptr<AudioDriver> driver);
void ShutdownAudio();
// True when the frame loop clocks the output (headless, or the silent fallback).
bool AudioHeadless();
// The open driver's name ("" when closed).
const char* AudioDriverName();

// The mixer every source plays through; exists (silent) before InitAudio.
Mixer& AudioMixer();
// The device frame being heard now (fractional).
double HeardDeviceFrame();
// The device frame heard now by the driver's own count of frames played (unsmoothed).
double PlayedDeviceFrame();
// Device frames queued ahead of the speaker.
int AudioLatencyFrames();

// Frame-clocked output: pulls the frames that bring the device up to `gameTimeSeconds`. The
// frame loop does this every frame before the game's tick.
void PumpHeadlessAudio(double gameTimeSeconds);
// Headless: sees every mixed block (interleaved stereo), for tests and tools.
using AudioTap = std::function<void(const float* samples, int frames)>;
void SetHeadlessAudioTap(AudioTap tap);
const AudioTap& HeadlessAudioTap();

}  // namespace platform
