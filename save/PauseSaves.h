#pragma once
// The saves written when the application goes to the background.

// Writes, if changed, the profile, weapons, scenes, play statistics and finished songs, in
// that order, and waits until every save handed over is on the disk.
void WritePauseSaves();
