// MP3 encoding with LAME, with the LAME tag that lets decoders drop the encoder's delay.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace music {

// Encodes interleaved 44100 Hz stereo samples into MP3 bytes.
bool EncodeMp3(const std::vector<int16_t>& stereo, std::vector<unsigned char>& mp3,
               std::string& error);

}  // namespace music
