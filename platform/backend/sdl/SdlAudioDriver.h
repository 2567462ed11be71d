#pragma once
// The sound card through SDL: float, 44100 Hz, stereo, 512-frame buffers, pulled by SDL's
// audio thread; the device clock says which frame is being heard.

#include <memory>

#include "platform/audio/AudioDriver.h"

namespace platform::sdl {

std::unique_ptr<AudioDriver> CreateSdlAudioDriver();

}  // namespace platform::sdl
