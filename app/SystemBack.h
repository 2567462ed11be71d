#pragma once
// The system back key (Escape on the desktop): it does what the topmost screen's own close,
// decline or pause button does, so that the screen's logic runs as for a tap.

namespace app {

// Presses the back button of the topmost open screen. On the main menu, which has no way
// back, it asks whether to leave the game. False when nothing happens (a blocking overlay,
// a run without a pause button).
bool SystemBack();

// True once the player has said yes to leaving the game; the frame loop then quits.
bool QuitRequested();
void ClearQuitRequest();

}  // namespace app
