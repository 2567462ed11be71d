#pragma once
// The download jobs' way onto the job runner: a step resumed once per frame until it reports
// that it has finished.

#include <functional>

// Starts the job; false when there is no runner to run it.
bool StartSongWebJob(std::function<bool()> step);
