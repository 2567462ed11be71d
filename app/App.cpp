#include "app/App.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/Autoplay.h"
#include "app/Film.h"
#include "app/RunStats.h"
#include "app/ScenarioRunner.h"
#include "app/SongRun.h"
#include "app/StartScene.h"
#include "app/SystemBack.h"
#include "frame/CommonComs.h"
#include "frame/FPSMono.h"
#include "frame/IEnumeratorMgr.h"
#include "frame/MainScript.h"
#include "frame/TimeMgr.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameState.h"
#include "gameplay/StrikeLog.h"
#include "platform/ads/StandInAds.h"
#include "platform/audio/AudioDevice.h"
#include "platform/backend/Backend.h"
#include "platform/backend/Pointer.h"
#include "platform/core/Clock.h"
#include "platform/core/FrameHooks.h"
#include "platform/core/Log.h"
#include "platform/core/StepClock.h"
#include "platform/device/AppStore.h"
#include "platform/device/Device.h"
#include "platform/device/Vibration.h"
#include "platform/net/NetSettings.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneGraph.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/DiskWriter.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Paths.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/UiInput.h"
#include "platform/uikit/UiLayout.h"
#include "player/NoviceGuide.h"
#include "player/VibrateTool.h"
#include "save/SaveStep.h"

namespace app {
namespace {

MainScript* RootScript() {
    platform::Node* root = platform::SceneGraph::Instance().FindByPath("MainScript");
    return root ? root->GetComponent<MainScript>() : nullptr;
}

// Reports how the walk went; a finished walk ends as a closed window does, through the pause
// path, so that its saves are written.
int FinishScenario(const ScenarioRunner& runner, platform::Backend& backend, bool quit) {
    for (const std::string& note : runner.Notes()) std::printf("%s\n", note.c_str());
    // A window closed midway gives 1 whatever the runner holds, because the remaining steps were
    // never tried. A close in the same frame as the last step falls through and is reported
    // normally.
    if (quit && !runner.Done()) {
        std::fprintf(stderr, "cadence: the window was closed after %zu steps of the scenario\n",
                     runner.StepsPassed());
        return 1;
    }
    // One more frame carries the pause (1) through RunFrame, so the hooks and jobs of a whole
    // frame still run after it. On a quit the loop has already sent the pause.
    if (!quit) {
        std::vector<platform::AppEvent> events;
        const double now = backend.BeginFrame(events);
        RunFrame(now, {1});
        backend.EndFrame();
    }
    if (runner.ExitCode() != 0) {
        std::fprintf(stderr, "cadence: %s\n", runner.Failure().c_str());
    } else {
        std::printf("scenario passed: %zu steps, %llu frames, %.2f s of game time\n", runner.StepsPassed(),
                    static_cast<unsigned long long>(platform::FrameCount()), platform::GameTime());
    }
    std::fflush(stdout);
    return runner.ExitCode();
}

// Autoplay without a song: each run the game starts is watched and its line printed, and the
// game goes on to its rewards and menus. The next run is watched from its start line on, so a
// failed download is told once.
void WatchEveryRun(RunWatch& watch, bool& armed, double now) {
    if (!armed && GameLogic::Instance()->State() == GameState::RunWait) {
        watch = RunWatch{};
        armed = true;
    }
    if (!armed) return;
    watch.Step(now);
    const auto& outcome = watch.Outcome();
    if (!outcome) return;
    if (watch.LoadFailed()) {
        std::fprintf(stderr, "cadence: the song could not be loaded\n");
    } else {
        std::printf("%s\n", OutcomeLine(*outcome).c_str());
        std::fflush(stdout);
    }
    armed = false;
}

}  // namespace

bool OpenStorage(const AppOptions& options, std::string& error) {
    if (!platform::InitFolders(platform::DefaultFolders(options.dataDir), &error)) return false;
    if (!platform::LockDataFolder(platform::DataFolder(), &error)) return false;
    auto store = platform::KeyValueStore::Open(platform::DataFolder() / "prefs.sqlite", &error);
    if (!store) {
        platform::UnlockDataFolder();
        return false;
    }
    platform::SetPrefs(std::move(store));
    // A kill may have cut a save's file short behind its committed copy.
    ReconcileSaves();
    return true;
}

void Boot() {
    // Widget kinds must be known before any template (the start scene's included) is read.
    platform::InitUiToolkit();
    BuildStartScene(platform::SceneGraph::Instance());
    MainScript* script = RootScript();
    script->Awake();
    script->Start();
}

void RunFrame(double gameTime, const std::vector<int>& lifecycle) {
    platform::AdvanceFrameClock(gameTime);
    if (MainScript* script = CommonComs::MainScript) {
        for (int paused : lifecycle) {
            script->OnApplicationPause(paused != 0);
            // A hidden tab or a window in the background pauses the run; the log says so.
            platform::Logf(platform::LogLevel::Info, "app", "{}; the game is in {}",
                           paused ? "paused (hidden or in the background)" : "back in front",
                           GameStateName(GameLogic::Instance()->State()));
        }
    }
    platform::SceneGraph::Instance().Update();
    platform::RunFrameHooks(platform::FramePhase::Background);
    if (auto* time = Utils::Time::TimeMgr::Instance()) time->Tick();
    if (auto* jobs = IEnumeratorMgr::Instance()) jobs->ResumeJobs();
    platform::RunFrameHooks(platform::FramePhase::Late);
    if (CommonComs::LogViewer) {
        if (auto* fps = CommonComs::LogViewer->GetComponent<FPSMono>()) {
            fps->Update(static_cast<float>(platform::RealTimeSinceStart()));
        }
    }
    platform::RunFrameHooks(platform::FramePhase::Render);
}

// Undoes Boot and OpenStorage. The writer thread stops only after the store has closed, and the
// folder lock goes last, so no other copy can take the folder while saves are still being written.
void Shutdown() {
    // The ads service's thread stops here, while the frame hooks it holds still exist.
    platform::InstallAdsService(nullptr);
    platform::SceneGraph::Instance().Clear();
    CommonComs::Clear();
    // Closing the store waits until every save handed to the writer thread is on the disk.
    platform::SetPrefs(nullptr);
    platform::StopWriter();
    platform::UnlockDataFolder();
}

int RunApp(const AppOptions& options) {
    if (options.memoryMb) platform::OverrideSystemMemoryMb(options.memoryMb);
    std::string error;
    // A scenario may start songs and switch the steering on and off, as the options do.
    std::optional<Autoplay> autoplay;
    ScenarioHooks hooks;
    hooks.startSong = [](int32_t songId, std::string& why) {
        if (CheckSong(songId, why) != SongProblem::None) {
            // The step's own line names the song already.
            const std::string named = "song " + std::to_string(songId) + ": ";
            if (why.starts_with(named)) why.erase(0, named.size());
            return false;
        }
        StartSong(songId);
        return true;
    };
    hooks.setAutoplay = [&autoplay](bool on) {
        if (on && !autoplay) autoplay.emplace();
        if (!on && autoplay) {
            autoplay.reset();
            if (platform::Pointer().held) platform::SetPointerUp(platform::Pointer().position);
        }
    };
    // A bad script is reported before anything opens.
    std::optional<Scenario> scenario;
    if (options.script) {
        scenario = LoadScenario(*options.script, error);
        if (!scenario || !ScenarioRunner::CheckSupported(*scenario, hooks, error)) {
            std::fprintf(stderr, "cadence: %s\n", error.c_str());
            return 2;
        }
    }
    // A log that cannot be written fails before anything plays.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> strikeLog(nullptr, &std::fclose);
    if (options.strikeLog) {
        strikeLog.reset(std::fopen(options.strikeLog->c_str(), "w"));
        if (!strikeLog) {
            std::fprintf(stderr, "cadence: cannot write the strike log %s: %s\n", options.strikeLog->c_str(),
                         std::strerror(errno));
            return 2;
        }
        SetStrikeSink([file = strikeLog.get()](const StrikeRecord& r) {
            std::fprintf(file, "%s\n", StrikeLine(r).c_str());
        });
    }
    // The sink goes before its file closes, however the run ends.
    struct SinkGuard {
        ~SinkGuard() { SetStrikeSink(nullptr); }
    } sinkGuard;
    // So is a film that could not be kept.
    std::optional<Film> film;
    if (options.film) {
        film.emplace(*options.film, options.filmEverySeconds);
        if (!film->Open(error)) {
            std::fprintf(stderr, "cadence: %s\n", error.c_str());
            return 2;
        }
    }
    if (!OpenStorage(options, error)) {
        std::fprintf(stderr, "cadence: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<platform::Backend> backend =
        options.headless ? platform::CreateHeadlessBackend() : platform::CreateSdlBackend();
    // A window's frames never wait for the disk; exact headless frames do, so runs repeat.
    SetSaveStepsWait(options.headless);
    platform::BackendConfig config;
    config.frameSeconds = options.frameMs / 1000.0;
    config.frameClock = options.frameClock;
    config.windowFile = platform::DataFolder() / "window.cfg";
    if (!backend->Init(config, &error)) {
        std::fprintf(stderr, "cadence: %s\n", error.c_str());
        return 1;
    }
    // A settings file with a typo is told at start, not at the first download.
    for (const std::string& warning :
         platform::CheckSettingsFile(platform::NetConfigFile(platform::DataFolder()))) {
        platform::Logf(platform::LogLevel::Warning, "app", "{}", warning);
    }
    platform::SetStorePageUrl(platform::ReadStoreUrl(platform::NetConfigFile(platform::DataFolder())));
    platform::InitAudio(backend->CreateAudioDriver());
    // Ads answer in real time on the desktop, on the frame clock when headless.
    platform::InstallAdsService(std::make_unique<platform::StandInAds>(
        options.headless || options.frameClock ? platform::StandInAds::Clock::Game
                                               : platform::StandInAds::Clock::Real));
    platform::Logf(platform::LogLevel::Info, "app", "backend {}, data folder {}", backend->Name(),
                   platform::DataFolder().string());
    // Before the boot, which starts the tutorial run for a new player.
    if (options.skipTutorial) SkipTutorial();
    Boot();
    if (options.showFps && CommonComs::LogViewer) {
        if (auto* fps = CommonComs::LogViewer->GetComponent<FPSMono>()) fps->SetEnabled(true);
    }
    if (options.song) {
        std::string why;
        const SongProblem problem = CheckSong(*options.song, why);
        if (problem != SongProblem::None) {
            std::fprintf(stderr, "cadence: %s\n", why.c_str());
            Shutdown();
            platform::ShutdownAudio();
            return problem == SongProblem::Unknown ? 2 : 1;
        }
        // The boot has already started the tutorial song for a new player.
        NoviceGuide* guide = NoviceGuide::Instance();
        if (!(*options.song == guide->auditionID && guide->IsNoviceGuide())) {
            StartSong(*options.song);
        }
    }

    // Drawing: the renderer on a GL backend; elsewhere only the interface layout, so that UI
    // world positions stay right.
    std::unique_ptr<platform::Renderer> renderer;
    if (backend->HasGraphics()) {
        renderer = platform::Renderer::Create(&error);
        if (!renderer) platform::Logf(platform::LogLevel::Error, "app", "no renderer: {}", error);
    }
    platform::SetCurrentRenderer(renderer.get());
    double lastDrawSeconds = 0.0;
    bool drawThisFrame = true;
    int renderHook =
        platform::AddFrameHook(platform::FramePhase::Render, [&renderer, &lastDrawSeconds, &drawThisFrame] {
            const double drawStart = platform::StepClockSeconds();
            platform::SceneGraph& graph = platform::SceneGraph::Instance();
            if (!renderer || !drawThisFrame) {
                platform::UpdateUiLayout(graph);
                return;
            }
            if (platform::Node* viewer = CommonComs::LogViewer; viewer && viewer->ActiveInHierarchy()) {
                if (auto* fps = viewer->GetComponent<FPSMono>(); fps && fps->Enabled()) {
                    const platform::ScreenSize screen = platform::Screen();
                    renderer->DrawScreenText(fps->Text(), {screen.width * 0.5f, 0.0f, 300.0f, 300.0f},
                                             {1, 0, 0, 1}, 40.0f);
                }
            }
            renderer->Render(graph);
            lastDrawSeconds = platform::StepClockSeconds() - drawStart;
        });

    if (film && !renderer) film.reset();
    if (options.autoplay) {
        AutoplaySettings steering;
        if (options.autoplayStopSeconds >= 0.0) steering.stopFollowingAfter = options.autoplayStopSeconds;
        autoplay.emplace(steering);
    }
    RunWatch watch;
    bool watchArmed = true;
    RunStats runStats;
    std::unique_ptr<ScenarioRunner> runner;
    if (scenario) {
        hooks.canScreenshot = renderer != nullptr;
        runner = std::make_unique<ScenarioRunner>(std::move(*scenario), hooks);
    }
    const bool picturesOnly = options.frameClock && (film || options.screenshot || runner);
    // A headless song run that never ends is a fault, not a hang.
    const double songRunLimitSeconds = 30.0 * 60.0;

    double lastNow = -1.0;
    bool quit = false;
    int exitCode = 0;
    bool paused = false;
    std::vector<platform::AppEvent> events;
    std::vector<int> lifecycle;
    for (int64_t frame = 0;
         !quit && (options.frames < 0 || frame < options.frames) && !(runner && runner->Done()); ++frame) {
        events.clear();
        lifecycle.clear();
        double now = backend->BeginFrame(events);
        for (platform::AppEvent e : events) {
            if (e == platform::AppEvent::Quit) {
                quit = true;
            } else if (e == platform::AppEvent::Back) {
                SystemBack();
            } else {
                paused = e == platform::AppEvent::Pause;
                lifecycle.push_back(paused ? 1 : 0);
            }
        }
        if (QuitRequested()) {
            ClearQuitRequest();
            quit = true;
        }
        // Closing the window goes through the pause path first, so that saves are written.
        if (quit && !paused) {
            lifecycle.push_back(1);
            paused = true;
        }
        const double frameSeconds = lastNow < 0.0 ? config.frameSeconds : now - lastNow;
        if (autoplay) autoplay->Step(now, frameSeconds);
        lastNow = now;
        const bool playing = GameLogic::Instance()->State() == GameState::BlockRun;
        lastDrawSeconds = 0.0;
        // On the frame clock, a run made for its pictures draws only the frames it keeps:
        // minutes of game in seconds.
        drawThisFrame =
            !picturesOnly || (film && film->Due(now)) || (options.screenshot && frame + 1 == options.frames);
        const double frameStart = platform::StepClockSeconds();
        RunFrame(now, lifecycle);
        if (playing && GameLogic::Instance()->State() == GameState::BlockRun) {
            const double frameCpu = platform::StepClockSeconds() - frameStart;
            runStats.Add(frameCpu - lastDrawSeconds, lastDrawSeconds,
                         renderer ? renderer->Stats().drawCalls : 0, frameSeconds);
        }
        if (film && renderer && !film->Frame(*renderer, now, error)) {
            std::fprintf(stderr, "cadence: %s\n", error.c_str());
            film.reset();
            exitCode = 1;
        }
        if (!options.song && options.autoplay) {
            WatchEveryRun(watch, watchArmed, now);
        } else if (options.song) {
            watch.Step(now);
            if (const auto& outcome = watch.Outcome()) {
                if (watch.LoadFailed()) {
                    std::fprintf(stderr, "cadence: song %d could not be loaded\n", *options.song);
                } else {
                    std::printf("%s\n", OutcomeLine(*outcome).c_str());
                    std::fflush(stdout);
                }
                if (!outcome->completed) exitCode = 1;
                quit = true;
            } else if (options.headless && now > songRunLimitSeconds) {
                std::fprintf(stderr, "cadence: the run of song %d did not end\n", *options.song);
                exitCode = 1;
                quit = true;
            }
        }
        if (options.screenshot && frame + 1 == options.frames && renderer) {
            platform::ImagePixels picture;
            if (!renderer->ReadPixels(picture) || !platform::WritePng(*options.screenshot, picture)) {
                std::fprintf(stderr, "cadence: cannot write the screenshot %s\n",
                             options.screenshot->string().c_str());
                exitCode = 1;
            }
        }
        if (runner) {
            if (auto shot = runner->TakeScreenshotRequest()) {
                if (renderer && !drawThisFrame) {
                    renderer->Render(platform::SceneGraph::Instance());
                    drawThisFrame = true;
                }
                platform::ImagePixels picture;
                const bool ok =
                    renderer && renderer->ReadPixels(picture) && platform::WritePng(*shot, picture);
                runner->ScreenshotWritten(ok,
                                          ok ? std::string() : "cannot write the picture " + shot->string());
            }
        }
        if (drawThisFrame) {
            backend->EndFrame();
        } else {
            backend->EndUndrawnFrame();
        }
    }
    if (runner) {
        exitCode = FinishScenario(*runner, *backend, quit);
        runner.reset();
    }
    if (options.song && !watch.Outcome()) exitCode = 1;
    // However the loop ended (frames done, a run's outcome, the window closed), the game goes
    // through its pause path once more, so that everything is saved.
    if (!paused && CommonComs::MainScript) CommonComs::MainScript->OnApplicationPause(true);
    if (options.headless && options.song) {
        int total = 0;
        bool allSame = true;
        for (const platform::VibrationRecord& r : platform::RecordedVibrations()) {
            ++total;
            allSame = allSame && r.ms == VibrateTool::Instance()->ms;
        }
        platform::Logf(platform::LogLevel::Info, "app", "vibration requests: {}{}", total,
                       allSame ? "" : " (of mixed lengths)");
    }
    if (options.song && runStats.frames > 0) {
        const double n = static_cast<double>(runStats.frames);
        platform::Logf(
            platform::LogLevel::Info, "app",
            "run frames: {}; game step {:.1f} us on average, {:.1f} us at most; drawing {:.2f} ms, "
            "{:.1f} draw calls on average, {} at most; longest frame {:.1f} ms",
            runStats.frames, runStats.stepSeconds / n * 1e6, runStats.stepMax * 1e6,
            runStats.drawSeconds / n * 1e3, static_cast<double>(runStats.drawCalls) / n,
            runStats.drawCallsMax, runStats.longestFrame * 1e3);
    }
    if (autoplay) {
        platform::Logf(platform::LogLevel::Info, "app",
                       "autoplay: fastest move {:.2f} screen widths a second", autoplay->FastestMove());
    }
    platform::RemoveFrameHook(renderHook);
    platform::SetCurrentRenderer(nullptr);
    if (strikeLog) {
        SetStrikeSink(nullptr);
        if (std::fflush(strikeLog.get()) != 0) {
            std::fprintf(stderr, "cadence: the strike log %s was not written whole\n",
                         options.strikeLog->c_str());
            exitCode = exitCode == 0 ? 1 : exitCode;
        }
    }
    if (options.printState) {
        std::printf("%s\n", std::string(GameStateName(GameLogic::Instance()->State())).c_str());
        std::fflush(stdout);
    }
    Shutdown();
    platform::ShutdownAudio();
    return exitCode;
}

}  // namespace app
