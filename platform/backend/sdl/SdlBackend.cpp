/*
 * Runs the game in an SDL window with an OpenGL context. Init creates both and picks the pacing;
 * after that a frame opens with BeginFrame, which drains SDL's queue into the pointer, the
 * steering keys and the app events and returns the game time, and closes with EndFrame, which
 * swaps and waits. With frameClock_ set, time is the frame number times a fixed step and nothing
 * waits beyond the swap. Otherwise time comes from the performance counter, and the wait belongs
 * to the host or to pacer_, which is rebuilt when the target rate changes.
 */
#include "platform/backend/sdl/SdlBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/FramePacer.h"
#include "platform/backend/Keys.h"
#include "platform/backend/Pointer.h"
#include "platform/backend/WindowGeometry.h"
#include "platform/backend/sdl/SdlTarget.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"

namespace platform::sdl {
namespace {

SDL_Window* gWindow = nullptr;

class SdlBackend final : public Backend {
  public:
    // Writes the rectangle remembered while the window was in its normal state, not its present
    // one, so closing a maximised window keeps the normal size. The context goes before the window
    // it was made for.
    ~SdlBackend() override {
        if (window_ && !windowFile_.empty()) WriteWindowRect(windowFile_, lastRect_);
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        gWindow = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    const char* Name() const override { return "sdl"; }
    bool HasGraphics() const override { return context_ != nullptr; }
    // Depends on frameClock_, which Init sets: asked before Init, this would pick the host's
    // driver even for a frame-clocked run.
    std::unique_ptr<AudioDriver> CreateAudioDriver() override {
        return frameClock_ ? CreateFrameClockedAudioDriver() : CreateHostAudioDriver();
    }

    bool Init(const BackendConfig& config, std::string* error) override {
        // Without these two hints SDL can also report a touch as a mouse event and a mouse press
        // as a touch, and one press would reach the pointer twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            if (error) *error = std::string("SDL video: ") + SDL_GetError();
            return false;
        }
        // Portrait window: the reference 720 x 1560 scaled to fit the display.
        int w = config.width;
        int h = config.height;
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
            // The tighter side decides, with 8% left free, and the window is never enlarged. For
            // 720 x 1560 on a usable area of 1920 x 1040 the scale is min(1, 956.8 / 1560, 1766.4
            // / 720) = 0.613, which gives 442 x 957.
            float scale = std::min(1.0f, std::min(usable.h * 0.92f / h, usable.w * 0.92f / w));
            w = static_cast<int>(std::lround(w * scale));
            h = static_cast<int>(std::lround(h * scale));
        }
        // The page's canvas: the game fills it, at the layout the phone's screen has.
        const bool hostSized = HostWindowSize(w, h);
        RequestGlAttributes();
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
        if (!config.visible) flags |= SDL_WINDOW_HIDDEN;
        int x = SDL_WINDOWPOS_CENTERED;
        int y = SDL_WINDOWPOS_CENTERED;
        windowFile_ = config.windowFile;
        if (!windowFile_.empty() && !hostSized) {
            // A saved rectangle replaces both the centred position and the scaled size worked out
            // above.
            if (std::optional<WindowRect> saved = ReadWindowRect(windowFile_)) {
                // A screen unplugged since the last launch must not leave the window out of reach.
                const WindowRect r = ClampToDisplays(*saved, UsableDisplays());
                x = r.x;
                y = r.y;
                w = r.w;
                h = r.h;
            }
        }
        window_ = SDL_CreateWindow("Cadence", x, y, w, h, flags);
        if (!window_) {
            if (error) *error = std::string("SDL window: ") + SDL_GetError();
            return false;
        }
        // Gives lastRect_ a real value at once, so a window that is never moved or resized still
        // has a rectangle to save.
        RememberRect();
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            if (error) *error = std::string(GlContextName()) + " context: " + SDL_GetError();
            return false;
        }
        // Published only when both window and context exist, so Window() stays null after a failed
        // Init.
        gWindow = window_;
        UpdateScreenSize();
        start_ = SDL_GetPerformanceCounter();
        frameClock_ = config.frameClock;
        frameSeconds_ = config.frameSeconds > 0.0 ? config.frameSeconds : 1.0 / 60.0;
        // The frame clock does not want vsync: its frames should come as fast as they can be made.
        // This must be set before ConfigurePacing reads it, and the context must exist by then, as
        // the swap interval belongs to the current context.
        wantVsync_ = config.vsync && !frameClock_;
        ConfigurePacing();
        return true;
    }

    double BeginFrame(std::vector<AppEvent>& events) override {
        // Clears the last frame's presses, releases and wheel before the queue is drained, so that
        // the flags describe just the events handled below.
        BeginPointerFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e, events);
        // The count goes up first, so frame 1 is at one step, not at 0: with 1/60 s steps, frame 3
        // is at 0.05 s.
        if (frameClock_) return static_cast<double>(++frame_) * frameSeconds_;
        // Game time starts with the first frame: the boot before it would otherwise be one long
        // first step that finishes every opening animation before anything is on screen.
        if (frame_++ == 0) start_ = SDL_GetPerformanceCounter();
        return Seconds();
    }

    void Present() override { SDL_GL_SwapWindow(window_); }

    // A live run still swaps and waits when nothing was drawn, or its loop would spin without a
    // pause. On the frame clock there is no wait to keep, so nothing happens.
    void EndUndrawnFrame() override {
        if (!frameClock_) EndFrame();
    }

    void EndFrame() override {
        Present();
        if (frameClock_) return;
        if (HostPacesFrames()) {
            WaitForHostFrame();
            return;
        }
        // The game may change its target rate while running. Both sides use the same lower bound
        // of 1, otherwise a target of 0 would never equal pacedFps_ and pacing would be set up
        // again every frame.
        if (std::max(1, TargetFrameRate()) != pacedFps_) ConfigurePacing();
        // AfterSwap can itself switch the pacer to Delay, so comparing the mode before and after
        // catches the one frame where vsync is given up.
        const Pacing before = pacer_.Mode();
        const double sleep = pacer_.AfterSwap(Seconds());
        if (before != Pacing::Delay && pacer_.Mode() == Pacing::Delay) {
            // Keeps a later ConfigurePacing, such as one for a new target rate, from choosing
            // vsync again; SetPaused clears it on resume.
            vsyncIgnored_ = true;
            SDL_GL_SetSwapInterval(0);
            Logf(LogLevel::Warning, "sdl",
                 "the driver takes vsync but never waits for it; pacing with a timer");
        }
        // SDL_Delay takes whole milliseconds and the cast drops the fraction: 0.0125 s sleeps 12
        // ms.
        if (sleep > 0.0) SDL_Delay(static_cast<Uint32>(sleep * 1000.0));
    }

  private:
    // Usable bounds leave out areas such as the task bar. A display that cannot be queried is
    // skipped; if none is left, ClampToDisplays returns the saved rectangle unchanged.
    static std::vector<WindowRect> UsableDisplays() {
        std::vector<WindowRect> displays;
        const int count = SDL_GetNumVideoDisplays();
        for (int i = 0; i < count; ++i) {
            SDL_Rect b{};
            if (SDL_GetDisplayUsableBounds(i, &b) == 0 && b.w > 0 && b.h > 0)
                displays.push_back({b.x, b.y, b.w, b.h});
        }
        return displays;
    }

    // The place kept for the next launch: only a normal window's, never a minimised one's.
    void RememberRect() {
        const Uint32 state = SDL_GetWindowFlags(window_);
        if (state & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) return;
        SDL_GetWindowPosition(window_, &lastRect_.x, &lastRect_.y);
        SDL_GetWindowSize(window_, &lastRect_.w, &lastRect_.h);
    }

    // Subtracts the raw counters before converting to double, which keeps the precision a large
    // counter value would lose.
    double Seconds() const {
        return static_cast<double>(SDL_GetPerformanceCounter() - start_) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }

    // Vsync at the display's rate (every n-th refresh for a lower target), else a timer.
    void ConfigurePacing() {
        pacedFps_ = std::max(1, TargetFrameRate());
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(window_);
        // 0 stands for an unknown rate, whether the window's display or its mode could not be read
        // or the mode gives no rate; RefreshesPerFrame then returns 1.
        const int hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
        const int n = RefreshesPerFrame(pacedFps_, hz);
        const Pacing pacing = ChoosePacing(wantVsync_ && !vsyncIgnored_, n, [](int interval) {
            return SDL_GL_SetSwapInterval(interval) == 0;
        });
        // Under vsync a frame lasts a whole number of refreshes: 30 fps on 60 Hz gives n = 2 and 2
        // / 60 = 0.0333 s. With a timer or an unknown rate the target alone decides.
        const double frame =
            pacing != Pacing::Delay && hz > 0 ? n / static_cast<double>(hz) : 1.0 / pacedFps_;
        // A new pacer also forgets the earlier swap times and the count of early swaps.
        pacer_ = FramePacer(pacing, frame);
        Logf(LogLevel::Info, "sdl", "frame pacing: {} for {} fps (display {} Hz)", PacingName(pacing),
             pacedFps_, hz);
    }

    // Takes the drawable size in pixels, which on a high-density display is larger than the window
    // size that SDL uses for mouse positions.
    void UpdateScreenSize() {
        int dw = 0;
        int dh = 0;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        SetScreen({dw, dh});
    }

    // Scales window units to pixels and flips y, since SDL counts down from the top and Pointer up
    // from the bottom. In a 442 x 957 window drawn at 884 x 1914, the point (100, 100) becomes
    // (200, 1714).
    glm::vec2 ToPixels(float windowX, float windowY) const {
        int ww = 0;
        int wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        ScreenSize s = Screen();
        float sx = ww > 0 ? static_cast<float>(s.width) / ww : 1.0f;
        float sy = wh > 0 ? static_cast<float>(s.height) / wh : 1.0f;
        return {windowX * sx, static_cast<float>(s.height) - windowY * sy};
    }

    void SetPaused(bool paused, std::vector<AppEvent>& events) {
        // On the frame clock nobody is playing: another window taking the focus must not pause
        // a film or a walk half-way.
        if (frameClock_ || paused == paused_) return;
        paused_ = paused;
        events.push_back(paused ? AppEvent::Pause : AppEvent::Resume);
        // A hidden or minimised window may swap without waiting: give vsync another chance.
        if (!paused && vsyncIgnored_) {
            vsyncIgnored_ = false;
            ConfigurePacing();
        }
    }

    void Handle(const SDL_Event& e, std::vector<AppEvent>& events) {
        switch (e.type) {
            case SDL_QUIT:
                events.push_back(AppEvent::Quit);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // The key-up goes to the other window.
                        ReleaseSteerKeys();
                        SetPaused(true, events);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        SetPaused(false, events);
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                        if (HidingPauses()) SetPaused(true, events);
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                        if (HidingPauses()) SetPaused(false, events);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdateScreenSize();
                        RememberRect();
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                        RememberRect();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                // Key repeat is filtered out so that holding Escape goes back one step only.
                // Steering needs no such filter, as setting a held key again changes nothing.
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    events.push_back(AppEvent::Back);
                if (auto key = SteerKeyOf(e.key.keysym.scancode)) SetSteerKey(*key, true);
                break;
            case SDL_KEYUP:
                if (auto key = SteerKeyOf(e.key.keysym.scancode)) SetSteerKey(*key, false);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) SetPointerDown(ToPixels(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) SetPointerUp(ToPixels(e.button.x, e.button.y));
                break;
            case SDL_MOUSEWHEEL: {
                const float y = e.wheel.preciseY;
                // SDL marks a reversed scroll direction as flipped; negating it keeps positive as
                // away from the user.
                AddPointerWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -y : y);
                break;
            }
            case SDL_MOUSEMOTION:
                SetPointerMove(ToPixels(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                HandleFinger(e.tfinger);
                break;
            default:
                break;
        }
    }

    // By place on the keyboard, so W, A, S, D sit under the left hand on any layout.
    static std::optional<SteerKey> SteerKeyOf(SDL_Scancode code) {
        switch (code) {
            case SDL_SCANCODE_LEFT:
            case SDL_SCANCODE_A:
                return SteerKey::Left;
            case SDL_SCANCODE_RIGHT:
            case SDL_SCANCODE_D:
                return SteerKey::Right;
            case SDL_SCANCODE_UP:
            case SDL_SCANCODE_W:
                return SteerKey::Up;
            case SDL_SCANCODE_DOWN:
            case SDL_SCANCODE_S:
                return SteerKey::Down;
            default:
                return std::nullopt;
        }
    }

    void HandleFinger(const SDL_TouchFingerEvent& f) {
        // With multi-touch off only the first finger counts.
        if (f.type == SDL_FINGERDOWN && finger_ < 0) finger_ = f.fingerId;
        // Other fingers are ignored until the tracked one lifts. One that is already down by then
        // does not take over; it takes a new touch.
        if (f.fingerId != finger_) return;
        int ww = 0;
        int wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        // SDL gives finger positions as shares of the window from 0 to 1, so they are brought to
        // window units first: 0.5 in a 442 wide window is 221.
        glm::vec2 p = ToPixels(f.x * ww, f.y * wh);
        if (f.type == SDL_FINGERDOWN) SetPointerDown(p);
        if (f.type == SDL_FINGERMOTION) SetPointerMove(p);
        if (f.type == SDL_FINGERUP) {
            SetPointerUp(p);
            finger_ = -1;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::filesystem::path windowFile_;
    WindowRect lastRect_;
    Uint64 start_ = 0;
    FramePacer pacer_;
    // The target rate the present pacer was built for, at least 1 once Init has set up the pacing.
    int pacedFps_ = 0;
    bool wantVsync_ = true;
    bool frameClock_ = false;
    double frameSeconds_ = 1.0 / 60.0;
    uint64_t frame_ = 0;
    bool vsyncIgnored_ = false;  // the driver took an interval but its swaps never waited
    bool paused_ = false;
    // The finger that acts as the pointer; -1 when none is down.
    SDL_FingerID finger_ = -1;
};

}  // namespace

SDL_Window* Window() { return gWindow; }

}  // namespace platform::sdl

namespace platform {

std::unique_ptr<Backend> CreateSdlBackend() { return std::make_unique<sdl::SdlBackend>(); }

}  // namespace platform
