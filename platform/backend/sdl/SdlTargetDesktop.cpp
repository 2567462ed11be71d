/*
 * Answers the target questions for the desktop: an OpenGL 3.3 core context and SDL's sound card.
 * The host neither paces frames nor fixes the window size, so WaitForHostFrame has nothing to do.
 */
#include <SDL2/SDL.h>

#include "platform/backend/sdl/SdlTarget.h"

#include "platform/backend/sdl/SdlAudioDriver.h"

namespace platform::sdl {

void RequestGlAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

const char* GlContextName() { return "OpenGL 3.3"; }

bool HostPacesFrames() { return false; }

void WaitForHostFrame() {}

bool HostWindowSize(int&, int&) { return false; }

bool HidingPauses() { return false; }

std::unique_ptr<AudioDriver> CreateHostAudioDriver() { return CreateSdlAudioDriver(); }

}  // namespace platform::sdl
