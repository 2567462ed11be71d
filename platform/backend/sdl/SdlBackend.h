#pragma once
// The desktop backend: a portrait SDL2 window with a GL 3.3 core context.

struct SDL_Window;

namespace platform::sdl {

// The window of the running desktop backend, or null.
SDL_Window* Window();

}  // namespace platform::sdl
