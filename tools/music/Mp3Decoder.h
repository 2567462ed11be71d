// Decodes an encoded MP3 in memory, as a player will hear it: the encoder's lowpass and
// overshoot change loudness and true peak, so mastering checks the decoded result.
#pragma once

#include <string>
#include <vector>

namespace music {

// Interleaved stereo floats at 44100 Hz.
bool DecodeMp3Bytes(const std::vector<unsigned char>& mp3, std::vector<float>& stereo, std::string& error);

}  // namespace music
