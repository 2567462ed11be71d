// Gapless MP3 decoding with libmpg123 (the LAME tag's delay and padding are removed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content_test {

// Exact length in sample frames after gapless trimming; -1 when the file cannot be read.
int64_t Mp3Frames(const std::string& path);

// Decodes to interleaved stereo floats at 44100 Hz; false when the file cannot be read.
bool DecodeMp3(const std::string& path, std::vector<float>& stereo);

}  // namespace content_test
