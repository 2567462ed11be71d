#include <emscripten.h>

#include "platform/core/StepClock.h"

namespace platform {

// performance.now(): 5 us steps on a cross-origin isolated page, 100 us otherwise, so a single
// frame's figure is coarse and only the average over a run is fine.
double StepClockSeconds() { return emscripten_get_now() * 1e-3; }

}  // namespace platform
