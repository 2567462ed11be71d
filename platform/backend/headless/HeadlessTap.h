#pragma once
// Scripted touches on widgets for the headless backend: a tap on a node found by its scene
// path ("MainScript/UICamera/Canvas/MainUIRoot/MainView/Top/Setting") presses at the centre
// of its rectangle on the screen in frame `frame` and releases there in the next frame. The
// node is looked up when the frame comes, so it may be created later than the call.

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>

namespace platform::headless {

void TapNode(uint64_t frame, std::string path);
// A press at `from` in `frame`, moved in equal steps to `to` over `frames` frames, released
// there in the frame after.
void ScriptDrag(uint64_t frame, glm::vec2 from, glm::vec2 to, int frames);

}  // namespace platform::headless
