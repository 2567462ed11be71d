#pragma once
// Holds every playing song's clock against the position the output says it has played, each
// frame, and logs how far apart they were when the song stops: the clock's error in a
// browser, where no test can reach inside the page.

namespace platform {

// Starts the watch (once; later calls do nothing).
void WatchSongClocks();
// Logs what was measured of the songs still playing (the output closing).
void ReportSongClocks();

}  // namespace platform
