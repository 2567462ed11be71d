#pragma once
// The deterministic backend: no window, every frame the same length, input and lifecycle
// events played from a script keyed by frame number.

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/backend/Backend.h"

namespace platform::headless {

enum class PointerAction { Down, Move, Up };

// Scripted input for the frame with that number (frames count from 1).
void ScriptPointer(uint64_t frame, PointerAction action, glm::vec2 position);
void ScriptEvent(uint64_t frame, AppEvent event);
// Runs at the start of the frame with that number, after the scripted input (tests use it
// to act on the game at a known moment).
void ScriptCall(uint64_t frame, std::function<void()> call);
void ClearScript();

}  // namespace platform::headless
