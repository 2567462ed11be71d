#pragma once
// Engine services that need a turn every frame register here; the frame loop runs each
// phase at its fixed point: Background before the game's tick (network polls, finished
// background work), Late after the game's tick and jobs (tweens, effects), Render last.

#include <functional>

namespace platform {

enum class FramePhase { Background, Late, Render };

// Lower order runs first; equal orders run in registration order. Returns an id.
int AddFrameHook(FramePhase phase, std::function<void()> hook, int order = 0);
void RemoveFrameHook(int id);
void RunFrameHooks(FramePhase phase);

}  // namespace platform
