#pragma once
// What the frames of a song's run cost, for the figures of docs/performance.md: the game's
// step and the drawing, on the step clock (CPU time of the frame thread where there is one),
// and the draw calls of each frame.
// Logged when the program ends after a --song run.

#include <algorithm>
#include <cstdint>

namespace app {

struct RunStats {
    int64_t frames = 0;
    double stepSeconds = 0.0;  // the game's frame step (everything but the drawing)
    double stepMax = 0.0;
    double drawSeconds = 0.0;  // the renderer's work for the frame
    int64_t drawCalls = 0;
    int drawCallsMax = 0;
    double longestFrame = 0.0;  // seconds between two frames of play

    void Add(double step, double draw, int calls, double frameSeconds) {
        longestFrame = std::max(longestFrame, frameSeconds);
        ++frames;
        stepSeconds += step;
        stepMax = std::max(stepMax, step);
        drawSeconds += draw;
        drawCalls += calls;
        drawCallsMax = std::max(drawCallsMax, calls);
    }
};

}  // namespace app
