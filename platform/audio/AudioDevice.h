#pragma once
// The sound output: the one mixer, played on the sound card through SDL, or (headless)
// clocked by the frame loop, where a frame of T ms pulls exactly T ms of samples.

#include <cstdint>
#include <functional>

#include "platform/audio/Mixer.h"

namespace platform {

// Opens the output. Without a sound card the desktop falls back to the frame-clocked device,
// so the song clock still runs. Calling it again reopens.
void InitAudio(bool headless);
void ShutdownAudio();
bool AudioHeadless();

// The mixer every source plays through; exists (silent) before InitAudio.
Mixer& AudioMixer();
// The device frame being heard now (fractional).
double HeardDeviceFrame();
// Device frames queued ahead of the speaker.
int AudioLatencyFrames();

// Headless: pulls the frames that bring the device up to `gameTimeSeconds`. The frame loop
// does this every frame before the game's tick; a clock that goes back (a new boot) rebases.
void PumpHeadlessAudio(double gameTimeSeconds);
// Headless: sees every mixed block (interleaved stereo), for tests and tools.
using AudioTap = std::function<void(const float* samples, int frames)>;
void SetHeadlessAudioTap(AudioTap tap);

}  // namespace platform
