#pragma once
// What a backend gives the frame loop: a frame clock, input and lifecycle events, and (for
// the desktop) a window to present into.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDriver.h"

namespace platform {

// Back: the system back key (Escape on the desktop).
enum class AppEvent { Pause, Resume, Quit, Back };

struct BackendConfig {
    int width = 720;  // requested window or surface size in pixels
    int height = 1560;
    double frameSeconds = 1.0 / 60.0;  // headless, or a desktop on the frame clock: every frame's length
    // Desktop: game time goes frameSeconds per frame, as fast as frames are made, unpaced and with
    // frame-clocked (unheard) sound, so a film of minutes is made in seconds and repeats exactly.
    bool frameClock = false;
    bool visible = true;
    bool vsync = true;  // desktop: pace by the display where the driver can; off for benchmarks
    // Desktop: where the window's place and size are kept between launches; empty: not kept.
    std::filesystem::path windowFile;
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    virtual bool Init(const BackendConfig& config, std::string* error) = 0;
    // Pumps input and lifecycle events; returns the game time (seconds) of the new frame.
    virtual double BeginFrame(std::vector<AppEvent>& events) = 0;
    // Presents what was drawn and waits for the next frame's turn.
    virtual void EndFrame() = 0;
    // Ends a frame nothing was drawn into (a film on the frame clock draws only what it keeps).
    virtual void EndUndrawnFrame() { EndFrame(); }
    // Presents what was drawn at once, without pacing (benchmarks).
    virtual void Present() {}
    // True when a GL context is current (rendering can happen).
    virtual bool HasGraphics() const { return false; }
    // The sound output that goes with this backend; frame-clocked unless it has a sound card.
    virtual std::unique_ptr<AudioDriver> CreateAudioDriver() { return CreateFrameClockedAudioDriver(); }
};

std::unique_ptr<Backend> CreateHeadlessBackend();
std::unique_ptr<Backend> CreateSdlBackend();

}  // namespace platform
