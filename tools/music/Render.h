// Renders a laid-out score with FluidSynth into 44100 Hz interleaved stereo floats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// The finished audio of a score: a song at its full length with its fade, a loop rendered
// twice and cut to the second pass (so that it wraps without a seam), a sound at its length;
// normalised to a fixed peak.
bool RenderOutput(const Score& score, const Timeline& timeline, const std::string& soundFont,
                  std::vector<int16_t>& pcm, std::string& error);

}  // namespace music
