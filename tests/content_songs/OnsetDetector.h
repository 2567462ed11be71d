// Onsets heard in decoded audio: a log-compressed spectral flux with adaptive peak picking,
// the way a listener's ear (or a beat tracker) finds where sounds begin.
#pragma once

#include <cstdint>
#include <vector>

namespace content_test {

// Sample positions of the onsets in mono audio at 44100 Hz, in order.
std::vector<int64_t> DetectOnsets(const std::vector<float>& mono);

// Share (0 to 1) of the given positions that lie within `tolerance` samples of an onset.
double ShareNearOnsets(const std::vector<int64_t>& positions, const std::vector<int64_t>& onsets,
                       int64_t tolerance);

// Interleaved stereo to mono (the mean of both channels).
std::vector<float> Mono(const std::vector<float>& stereo);

}  // namespace content_test
