// Renders a laid-out score with FluidSynth into 44100 Hz interleaved stereo floats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/music/Limiter.h"
#include "tools/music/Loudness.h"
#include "tools/music/Score.h"
#include "tools/music/Timeline.h"

namespace music {

// FluidSynth works in blocks of this many samples; an event takes effect at a block start.
inline constexpr int64_t kSynthBlock = 64;

struct RenderRange {
    int64_t from = 0;        // first sample, rounded down to a synth block
    int64_t to = -1;         // one past the last sample; -1 = the end of the timeline
    int64_t skipOnset = -1;  // leave out the notes that start at this sample
};

// Sample at which a note that starts at these units begins to sound.
int64_t OnsetSample(const Score& score, int64_t units);

// Plain rendering of [from, to) without normalisation; notes that start before `from` are
// left out, so the synth starts silent there.
bool RenderTimeline(const Score& score, const Timeline& timeline, const std::string& soundFont,
                    const RenderRange& range, std::vector<float>& stereo, std::string& error);

// How the finished audio was mastered.
struct MasterReport {
    double lufs = 0;          // measured after mastering
    double truePeakDb = 0;    // dBTP
    double gainDb = 0;        // make-up gain
    double limitDb = 0;       // the most the limiter took off
    double repeatedBars = 0;  // share of the mix's bars that copy another bar
};

// Corrections to a score's loudness target and peak ceiling, in dB: what the MP3 round trip
// showed was missing.
struct MasterTrim {
    double loudnessDb = 0;
    double ceilingDb = 0;
};

// The mix of a score before mastering: a song at its full length with its fade, a loop
// rendered twice and cut to the second pass (so that it wraps without a seam), a sound at
// its length. Interleaved stereo floats.
bool RenderMix(const Score& score, const Timeline& timeline, const std::string& soundFont,
               std::vector<float>& mix, std::string& error);

// Masters one mix to its target loudness with the true peak under the ceiling, as 16-bit
// PCM; as often as the MP3 round trip asks, the mix analysed once.
class MixMaster {
  public:
    MixMaster(const Score& score, const std::vector<float>& mix);
    bool Master(const MasterTrim& trim, std::vector<int16_t>& pcm, MasterReport& report, std::string& error);

  private:
    const Score& score_;
    const std::vector<float>& mix_;
    TruePeakLimiter limiter_;
    double repeatedBars_ = 0;
    bool rawMeasured_ = false;
    LoudnessFigures raw_;  // the mix before mastering
};

}  // namespace music
