#include "app/App.h"

#include <charconv>
#include <cstdio>

#include "app/ScenarioRunner.h"
#include "app/StartScene.h"
#include "frame/CommonComs.h"
#include "frame/FPSMono.h"
#include "frame/IEnumeratorMgr.h"
#include "frame/MainScript.h"
#include "frame/TimeMgr.h"
#include "gameplay/GameLogic.h"
#include "platform/audio/AudioDevice.h"
#include "platform/backend/Backend.h"
#include "platform/core/Clock.h"
#include "platform/core/FrameHooks.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiLayout.h"
#include "platform/scene/SceneGraph.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/DiskWriter.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Paths.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/UiInput.h"

namespace app {
namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

bool ParseDouble(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

MainScript* RootScript() {
    platform::Node* root = platform::SceneGraph::Instance().FindByPath("MainScript");
    return root ? root->GetComponent<MainScript>() : nullptr;
}

// Reports how the walk went; a finished walk ends as a closed window does, through the pause
// path, so that its saves are written.
int FinishScenario(const ScenarioRunner& runner, platform::Backend& backend, bool quit) {
    for (const std::string& note : runner.Notes()) std::printf("%s\n", note.c_str());
    if (quit && !runner.Done()) {
        std::fprintf(stderr, "cadence: the window was closed after %zu steps of the scenario\n",
                     runner.StepsPassed());
        return 1;
    }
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

}  // namespace

std::string Usage() {
    return "usage: cadence [options]\n"
           "  --headless          run without a window (deterministic frames)\n"
           "  --frames N          stop after N frames and print the final game state\n"
           "  --frame-ms MS       headless frame length in milliseconds (default 16.667)\n"
           "  --data-dir DIR      writable folder for saves and downloads\n"
           "  --memory-mb MB      pretend the device has this much memory\n"
           "  --screenshot FILE   write the last frame (see --frames) as a PNG\n"
           "  --script FILE       walk a scenario; exits 0 when every step passed, 1 on a\n"
           "                      failed step, 2 on a bad script (docs/scenarios.md)\n"
           "  --help              show this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args, AppOptions& options, std::string& message) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                message = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            return ParseResult::Help;
        } else if (a == "--headless") {
            options.headless = true;
        } else if (a == "--frames") {
            if (!value(v)) return ParseResult::Error;
            if (!ParseNumber(v, options.frames) || options.frames < 0) {
                message = "--frames takes a whole number, not '" + v + "'";
                return ParseResult::Error;
            }
            options.printState = true;
        } else if (a == "--frame-ms") {
            if (!value(v)) return ParseResult::Error;
            if (!ParseDouble(v, options.frameMs) || options.frameMs <= 0.0) {
                message = "--frame-ms takes a positive number, not '" + v + "'";
                return ParseResult::Error;
            }
        } else if (a == "--data-dir") {
            if (!value(v)) return ParseResult::Error;
            options.dataDir = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return ParseResult::Error;
            options.screenshot = v;
        } else if (a == "--script") {
            if (!value(v)) return ParseResult::Error;
            options.script = v;
        } else if (a == "--memory-mb") {
            if (!value(v)) return ParseResult::Error;
            int mb = 0;
            if (!ParseNumber(v, mb) || mb <= 0) {
                message = "--memory-mb takes a positive whole number, not '" + v + "'";
                return ParseResult::Error;
            }
            options.memoryMb = mb;
        } else {
            message = "unknown option '" + a + "'";
            return ParseResult::Error;
        }
    }
    if (options.screenshot && options.frames < 0) {
        message = "--screenshot needs --frames N";
        return ParseResult::Error;
    }
    if (options.script && (options.frames >= 0 || options.screenshot)) {
        message =
            "--script runs until its last step and takes its pictures itself: leave out --frames and "
            "--screenshot";
        return ParseResult::Error;
    }
    if (options.screenshot && options.headless) {
        message = "--screenshot draws, so it cannot run --headless";
        return ParseResult::Error;
    }
    return ParseResult::Ok;
}

bool OpenStorage(const AppOptions& options, std::string& error) {
    if (!platform::InitFolders(platform::DefaultFolders(options.dataDir), &error)) return false;
    if (!platform::LockDataFolder(platform::DataFolder(), &error)) return false;
    auto store = platform::KeyValueStore::Open(platform::DataFolder() / "prefs.sqlite", &error);
    if (!store) {
        platform::UnlockDataFolder();
        return false;
    }
    platform::SetPrefs(std::move(store));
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
        for (int paused : lifecycle) script->OnApplicationPause(paused != 0);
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

void Shutdown() {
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
    // A bad script is reported before anything opens.
    std::optional<Scenario> scenario;
    ScenarioHooks hooks;
    if (options.script) {
        scenario = LoadScenario(*options.script, error);
        if (!scenario || !ScenarioRunner::CheckSupported(*scenario, hooks, error)) {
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
    platform::BackendConfig config;
    config.frameSeconds = options.frameMs / 1000.0;
    if (!backend->Init(config, &error)) {
        std::fprintf(stderr, "cadence: %s\n", error.c_str());
        return 1;
    }
    platform::InitAudio(backend->CreateAudioDriver());
    platform::Logf(platform::LogLevel::Info, "app", "backend {}, data folder {}", backend->Name(),
                   platform::DataFolder().string());
    Boot();

    // Drawing: the renderer on a GL backend; elsewhere only the interface layout, so that UI
    // world positions stay right.
    std::unique_ptr<platform::Renderer> renderer;
    if (backend->HasGraphics()) {
        renderer = platform::Renderer::Create(&error);
        if (!renderer) platform::Logf(platform::LogLevel::Error, "app", "no renderer: {}", error);
    }
    platform::SetCurrentRenderer(renderer.get());
    int renderHook = platform::AddFrameHook(platform::FramePhase::Render, [&renderer] {
        platform::SceneGraph& graph = platform::SceneGraph::Instance();
        if (!renderer) {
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
        const platform::ScreenSize screen = platform::Screen();
        renderer->Present(screen.width, screen.height);
    });

    std::unique_ptr<ScenarioRunner> runner;
    if (scenario) {
        hooks.canScreenshot = renderer != nullptr;
        runner = std::make_unique<ScenarioRunner>(std::move(*scenario), hooks);
    }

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
            } else {
                paused = e == platform::AppEvent::Pause;
                lifecycle.push_back(paused ? 1 : 0);
            }
        }
        // Closing the window goes through the pause path first, so that saves are written.
        if (quit && !paused) lifecycle.push_back(1);
        RunFrame(now, lifecycle);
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
                platform::ImagePixels picture;
                const bool ok =
                    renderer && renderer->ReadPixels(picture) && platform::WritePng(*shot, picture);
                runner->ScreenshotWritten(ok,
                                          ok ? std::string() : "cannot write the picture " + shot->string());
            }
        }
        backend->EndFrame();
    }
    if (runner) exitCode = FinishScenario(*runner, *backend, quit);
    platform::RemoveFrameHook(renderHook);
    platform::SetCurrentRenderer(nullptr);
    if (options.printState) {
        std::printf("%s\n", std::string(GameStateName(GameLogic::Instance()->State())).c_str());
        std::fflush(stdout);
    }
    Shutdown();
    platform::ShutdownAudio();
    return exitCode;
}

}  // namespace app
