// A look-ahead true-peak limiter: raises a mix by a gain and holds its inter-sample peaks
// under a ceiling, so that songs can be brought to one loudness without clipping.
#pragma once

#include <vector>

namespace music {

class TruePeakLimiter {
  public:
    // Analyses interleaved stereo floats at 44100 Hz once; Apply can then be called with
    // different gains (the loudness search tries a few).
    explicit TruePeakLimiter(const std::vector<float>& stereo);

    // The input times `gain`, with the gain pulled down smoothly wherever the result's true
    // peak would pass `ceiling` (linear). Writes interleaved stereo.
    void Apply(float gain, float ceiling, std::vector<float>& out) const;

    // The most the gain is pulled down at this gain and ceiling, in dB (0 when untouched).
    float MaxReductionDb(float gain, float ceiling) const;

    // The input's true peak in dBTP.
    float TruePeakDb() const;

  private:
    std::vector<float> ReductionCurve(float gain, float ceiling) const;

    const std::vector<float>& input_;
    std::vector<float> peak_;  // per frame: the largest of both channels' true peak nearby
};

}  // namespace music
