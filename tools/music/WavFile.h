// 16-bit PCM WAV files, 44100 Hz stereo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace music {

std::vector<unsigned char> WavBytes(const std::vector<int16_t>& stereo);

}  // namespace music
