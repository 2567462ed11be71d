#pragma once
// The clock a frame's own work is timed by (the game step and the drawing of a run's figures).

namespace platform {

// Seconds of CPU time the calling thread has used, so that a loaded machine's waits are not
// counted. A browser keeps no such clock (it reads 0 there): the page's high-resolution time
// stands in, which also counts whatever else the page's one thread did meanwhile.
double StepClockSeconds();

}  // namespace platform
