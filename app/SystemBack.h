#pragma once
// The system back key (Escape on the desktop): it does what the topmost screen's own close,
// decline or pause button does, so that the screen's logic runs as for a tap.

namespace app {

// Presses the back button of the topmost open screen; false when that screen has none
// (the main menu, a blocking overlay), and nothing happens then.
bool SystemBack();

}  // namespace app
