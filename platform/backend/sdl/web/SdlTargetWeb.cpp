#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/audio/web/WebAudioDriver.h"
#include "platform/backend/sdl/SdlTarget.h"

namespace platform::sdl {
namespace {

// The frame loop stays one loop: at its end the stack unwinds (asyncify) and comes back on
// the browser's next animation frame, so the page never blocks and frames keep the display's
// beat. A hidden tab gets no animation frames; a timer keeps the game's pause path going.
// clang-format off
EM_ASYNC_JS(void, cadence_next_animation_frame, (), {
    if (!Module['cadenceFirstFrameMs']) {
        // The first frame has just been handed to the browser: the page's load figure.
        Module['cadenceFirstFrameMs'] = performance.now();
        console.log('cadence: first frame drawn ' + Math.round(performance.now()) + ' ms after navigation');
    }
    await new Promise(function(resolve) {
        if (document.hidden) { setTimeout(resolve, 100); return; }
        // A tab hidden while it waits never gets this animation frame: the next frame comes
        // at once then, so the pause (and its saves) happens while the tab is hidden.
        var waiting = true;
        function next() {
            if (!waiting) return;
            waiting = false;
            document.removeEventListener('visibilitychange', next);
            resolve();
        }
        document.addEventListener('visibilitychange', next);
        requestAnimationFrame(next);
    });
});
// clang-format on

}  // namespace

void RequestGlAttributes() {
    // SDL would yield to the browser inside every buffer swap (and every SDL_Delay); only the
    // frame loop's own wait may suspend, so SDL returns at once.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    // WebGL2, which the browser reports as OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
}

const char* GlContextName() { return "WebGL2 (OpenGL ES 3.0)"; }

bool HostPacesFrames() { return true; }

void WaitForHostFrame() { cadence_next_animation_frame(); }

bool HostWindowSize(int& w, int& h) {
    double cssW = 0.0;
    double cssH = 0.0;
    if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW < 1.0 ||
        cssH < 1.0) {
        return false;
    }
    w = static_cast<int>(std::lround(cssW));
    h = static_cast<int>(std::lround(cssH));
    return true;
}

bool HidingPauses() { return true; }

std::unique_ptr<AudioDriver> CreateHostAudioDriver() { return CreateWebAudioDriver(); }

}  // namespace platform::sdl
