#pragma once
// Completions of the analytics service reach the game on the frame thread, at the start of a
// later frame, never inside the call that asked for them (as on the phone, where they come
// back from the service asynchronously).

#include <functional>

namespace platform::analytics {

// Runs `callback` before the game's tick of the next frame.
void PostToFrame(std::function<void()> callback);
// Runs what was posted before this call; what those callbacks post waits for the next frame.
void RunPosted();
// Drops what is waiting (tests start from a clean service).
void DropPosted();

}  // namespace platform::analytics
