// How much of a song is a literal copy of itself: the share of its bars that match another
// bar up to a noise floor (inaudible rounding in a mix, coding noise in an MP3).
#pragma once

#include <cstdint>
#include <vector>

namespace music {

// Two renderings of the same notes differ by -15 to -33 dB (the reverb's modulation, the MP3's
// coding); a changed voicing, fill or part makes a difference of -6 dB or more.
inline constexpr double kCopyNoiseDb = -12.0;

// Share (0 to 1) of the whole bars of mono audio that match another bar to within
// `noiseDb` (the energy of the difference against the bar's own, in dB).
double CopiedBarShare(const std::vector<float>& mono, int64_t barFrames, double noiseDb);

}  // namespace music
