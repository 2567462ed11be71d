/*
 * Holds the one mixer and the driver that plays it, with a silent driver put in when the given one
 * cannot open. InitAudio installs the driver and a frame hook; from then on the hook reaps the
 * mixer and pumps the driver if it is frame-clocked. The position queries ask the open driver, or
 * use the mixer's own frame count when there is none.
 */
#include "platform/audio/AudioDevice.h"

#include <string>

#include "platform/audio/AudioSettings.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/core/Clock.h"
#include "platform/core/FrameHooks.h"
#include "platform/core/Log.h"
#include "platform/store/Paths.h"

namespace platform {
namespace {

struct Output {
    std::unique_ptr<AudioDriver> driver;
    int hook = -1;
    AudioTap tap;
};

Output& Out() {
    static Output output;
    return output;
}

void FrameWork() {
    Output& o = Out();
    // Changes of the last frame reach the mixer before the frame's samples are pulled.
    AudioMixer().Reap();
    if (o.driver && o.driver->FrameClocked()) o.driver->Pump(GameTime());
    AudioMixer().Reap();
}

void CloseDriver() {
    Output& o = Out();
    if (o.driver) o.driver->Close();
    o.driver.reset();
}

}  // namespace

Mixer& AudioMixer() {
    // Never destroyed: sources may be torn down after static destruction begins.
    static Mixer* mixer = new Mixer();
    return *mixer;
}

void InitAudio(std::unique_ptr<AudioDriver> driver) {
    // The old driver is closed first, so that two are not open on the mixer at once.
    CloseDriver();
    Output& o = Out();
    std::string error;
    if (!driver) driver = CreateSilentAudioDriver();
    if (!driver->Open(AudioMixer(), &error)) {
        Logf(LogLevel::Warning, "audio", "no sound device ({}); the frame loop clocks the audio, unheard",
             error);
        driver = CreateSilentAudioDriver();
        driver->Open(AudioMixer(), &error);
    }
    Logf(LogLevel::Info, "audio", "output: {}", driver->Name());
    o.driver = std::move(driver);
    // ShutdownAudio leaves the hook in place, so it is added only once; a second one would do the
    // frame's work twice after a reopening.
    if (o.hook < 0) o.hook = AddFrameHook(FramePhase::Background, FrameWork, -100);
    ApplyAudioSettings(ReadAudioSettings(DataFolder() / "cadence.cfg"));
}

void ShutdownAudio() {
    ReleaseAllMusic();
    CloseDriver();
    AudioMixer().Reap();
}

bool AudioHeadless() {
    const Output& o = Out();
    // No driver counts as headless, so this is also true before InitAudio and after ShutdownAudio.
    return !o.driver || o.driver->FrameClocked();
}

const char* AudioDriverName() {
    const Output& o = Out();
    return o.driver ? o.driver->Name() : "";
}

double HeardDeviceFrame() {
    Output& o = Out();
    if (o.driver) return o.driver->HeardFrame();
    return static_cast<double>(AudioMixer().DeviceFrames());
}

double PlayedDeviceFrame() {
    Output& o = Out();
    if (o.driver) return o.driver->PlayedFrame();
    return static_cast<double>(AudioMixer().DeviceFrames());
}

int AudioLatencyFrames() {
    const Output& o = Out();
    return o.driver ? o.driver->LatencyFrames() : 0;
}

void PumpHeadlessAudio(double gameTimeSeconds) {
    Output& o = Out();
    // Does nothing when the driver keeps its own clock.
    if (o.driver && o.driver->FrameClocked()) o.driver->Pump(gameTimeSeconds);
}

void SetHeadlessAudioTap(AudioTap tap) { Out().tap = std::move(tap); }

const AudioTap& HeadlessAudioTap() { return Out().tap; }

}  // namespace platform
