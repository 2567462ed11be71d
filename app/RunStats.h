#pragma once
// What the frames of a song's run cost, for the figures of docs/performance.md: the game's
// step and the drawing, in CPU time of the frame thread, and the draw calls of each frame.
// Logged when the program ends after a --song run.

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace app {

// CPU seconds the calling thread has used.
inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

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
