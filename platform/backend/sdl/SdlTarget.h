#pragma once
// What the SDL backend does differently on each target: the GL context it asks for and who
// paces its frames (the desktop's own timer and vsync, or the browser's animation frames).

#include <memory>

#include "platform/audio/AudioDriver.h"

namespace platform::sdl {

// Sets SDL's GL attributes before the window is made (desktop: 3.3 core; web: ES 3.0).
void RequestGlAttributes();
// The name of the context asked for, for an error message.
const char* GlContextName();
// True where the host calls each frame (the browser): no pacing of our own.
bool HostPacesFrames();
// Gives the host its turn until the next frame is due (the browser's next animation frame).
void WaitForHostFrame();
// The window's size where the host fixes it (the page's canvas, in CSS pixels); false where
// the backend chooses (the desktop's portrait window).
bool HostWindowSize(int& w, int& h);
// True where a hidden window means the player left (a browser tab in the background).
bool HidingPauses();
// The sound output of a window (desktop: SDL's sound card; web: the browser's Web Audio).
std::unique_ptr<AudioDriver> CreateHostAudioDriver();

}  // namespace platform::sdl
