#pragma once
// What plays the mixer: a sound card pulling buffers on its own thread, or an output that the
// frame loop clocks. Backends provide one (Backend::CreateAudioDriver); InitAudio opens it.

#include <memory>
#include <string>

namespace platform {

class Mixer;

class AudioDriver {
  public:
    virtual ~AudioDriver() = default;
    virtual const char* Name() const = 0;
    // Starts pulling from `mixer`; false with the reason when there is no output.
    virtual bool Open(Mixer& mixer, std::string* error) = 0;
    virtual void Close() = 0;
    // The device frame heard now (fractional), never less than before while open.
    virtual double HeardFrame() = 0;
    // The device frame heard now by the driver's own count of frames played, without the
    // smoothing of HeardFrame: what the song clock is checked against.
    virtual double PlayedFrame() { return HeardFrame(); }
    // Device frames queued ahead of the speaker.
    virtual int LatencyFrames() const { return 0; }
    // Frame-clocked outputs mix here, once a frame before the game's tick, the frames that
    // bring the device up to the frame's game time.
    virtual bool FrameClocked() const { return false; }
    virtual void Pump(double gameTimeSeconds) {}
};

// The output clocked by the frame loop: a frame of T ms pulls exactly T ms of samples, so
// runs repeat to the sample. `tapped`: the headless tap sees every mixed block.
std::unique_ptr<AudioDriver> CreateFrameClockedAudioDriver(bool tapped = true);
// Without a sound card: frame-clocked and unheard, so that a song's clock still runs.
std::unique_ptr<AudioDriver> CreateSilentAudioDriver();

}  // namespace platform
