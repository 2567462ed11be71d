// Loudness of rendered audio by EBU R128 (libebur128): integrated loudness for songs and
// loops, the loudness over the whole sound for one-shots shorter than the gating block.
#pragma once

#include <string>
#include <vector>

namespace music {

struct LoudnessFigures {
    double lufs = -70.0;      // integrated, or over the whole clip for a short sound
    double truePeakDb = -99;  // dBTP, the louder channel
};

// Measures interleaved stereo floats at 44100 Hz. `wholeClip` measures the mean loudness
// of the entire clip instead of the gated integrated loudness (for sounds under a second);
// the true peak (4x oversampled, the slow part) only when asked for.
bool MeasureLoudness(const std::vector<float>& stereo, bool wholeClip, bool truePeak, LoudnessFigures& out,
                     std::string& error);

}  // namespace music
