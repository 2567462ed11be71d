/*
 * Keeps one process-wide pointer to the current renderer, without owning it.
 */
#include "platform/render/Renderer.h"

namespace platform {
namespace {
Renderer* gCurrent = nullptr;
}  // namespace

Renderer* CurrentRenderer() { return gCurrent; }
void SetCurrentRenderer(Renderer* renderer) { gCurrent = renderer; }

}  // namespace platform
