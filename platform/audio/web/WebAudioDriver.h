#pragma once
// The browser's sound output: Web Audio, an AudioContext whose audio thread plays what the
// page mixes (an AudioWorklet fed from the main thread), with the song clock taken from what
// the context says it has played.

#include <memory>

#include "platform/audio/AudioDriver.h"

namespace platform {

std::unique_ptr<AudioDriver> CreateWebAudioDriver();

}  // namespace platform
