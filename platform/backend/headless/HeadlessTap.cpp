/*
 * Turns taps and drags into entries of the headless script. A tap becomes two scripted calls in
 * consecutive frames that share the position found by the first; a drag becomes a run of scripted
 * pointer events.
 */
#include "platform/backend/headless/HeadlessTap.h"

#include <memory>
#include <optional>

#include "platform/backend/Pointer.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/UiGeometry.h"

namespace platform::headless {

void TapNode(uint64_t frame, std::string path) {
    // Both calls share this. It stays empty when the node is not found, so the release is skipped
    // along with the press.
    auto where = std::make_shared<std::optional<glm::vec2>>();
    ScriptCall(frame, [path, where] {
        Node* node = SceneGraph::Instance().FindByPath(path);
        if (!node) {
            Logf(LogLevel::Warning, "headless", "tap: no node {}", path);
            return;
        }
        *where = RectScreenCenter(node, UiCameraOf(node));
        SetPointerDown(**where);
    });
    ScriptCall(frame + 1, [where] {
        if (*where) SetPointerUp(**where);
    });
}

void ScriptDrag(uint64_t frame, glm::vec2 from, glm::vec2 to, int frames) {
    if (frames < 1) frames = 1;
    ScriptPointer(frame, PointerAction::Down, from);
    for (int i = 1; i <= frames; ++i) {
        // With 4 frames t is 0.25, 0.5, 0.75 and 1, so the last move lands on `to`.
        float t = static_cast<float>(i) / static_cast<float>(frames);
        ScriptPointer(frame + static_cast<uint64_t>(i), PointerAction::Move, from + (to - from) * t);
    }
    ScriptPointer(frame + static_cast<uint64_t>(frames) + 1, PointerAction::Up, to);
}

}  // namespace platform::headless
