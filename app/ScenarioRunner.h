#pragma once
// Plays a scenario on the running game, one frame at a time: each frame, after the backend's
// input and before the interface routes the pointer, the current step acts (presses, moves
// or lets go of the pointer, sets the clock, checks something) or keeps waiting. Steps that
// take no time run back to back in one frame. The same walk runs on the headless backend
// (exact frames, faster than real time) and in the window (real time, with screenshots).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/ScenarioScript.h"

namespace app {

// The runner's turn in the Background phase: after the backend's input and the network poll,
// before the interface routes the pointer.
inline constexpr int kScenarioHookOrder = 40;

// What the program around the runner offers; an empty hook means this build has none.
struct ScenarioHooks {
    // Starts a song as the song list would; false with `why` when it cannot.
    std::function<bool(int32_t songId, std::string& why)> startSong;
    std::function<void(bool on)> setAutoplay;
    // A window whose frames can be written as pictures.
    bool canScreenshot = false;
};

class ScenarioRunner {
  public:
    ScenarioRunner(Scenario scenario, ScenarioHooks hooks);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // False, with "FILE:LINE: …", when the script needs what this build lacks (a song run).
    static bool CheckSupported(const Scenario& scenario, const ScenarioHooks& hooks, std::string& error);

    bool Done() const { return done_; }
    // 0 when every step passed, 1 when one failed.
    int ExitCode() const { return failure_.empty() ? 0 : 1; }
    // "FILE:LINE: STEP: what was expected and what was found"; empty unless a step failed.
    const std::string& Failure() const { return failure_; }
    // Remarks that are no failure (a screenshot skipped without a window).
    const std::vector<std::string>& Notes() const { return notes_; }
    size_t StepsPassed() const { return index_; }

    // The picture the current frame should be written to, once; the program writes it after
    // the frame is drawn and says how that went.
    std::optional<std::filesystem::path> TakeScreenshotRequest();
    void ScreenshotWritten(bool ok, const std::string& why);

    // One frame's turn (the runner's frame hook calls it).
    void Frame();

  private:
    enum class Outcome { Next, NextFrame, Wait, Fail };

    Outcome Run(const TapStep& s);
    Outcome Run(const DragStep& s);
    Outcome Run(const WaitStep& s);
    Outcome Run(const WaitUntilStep& s);
    Outcome Run(const ClockSetStep& s);
    Outcome Run(const ClockAdvanceStep& s);
    Outcome Run(const ZoneStep& s);
    Outcome Run(const LanguageStep& s);
    Outcome Run(const CheckTextStep& s);
    Outcome Run(const CheckSaveStep& s);
    Outcome Run(const CheckStateStep& s);
    Outcome Run(const CheckVisibleStep& s);
    Outcome Run(const CheckMusicStep& s);
    Outcome Run(const CheckLayoutStep& s);
    Outcome Run(const ScreenshotStep& s);
    Outcome Run(const SongStep& s);
    Outcome Run(const AutoplayStep& s);
    Outcome Run(const KeyStep& s);

    Outcome Fail(const std::string& what);
    double Elapsed() const;
    bool Resolve(const ScenarioTarget& target, glm::vec2& pixels, std::string& why) const;

    Scenario scenario_;
    ScenarioHooks hooks_;
    int hook_ = -1;
    size_t index_ = 0;
    bool done_ = false;
    std::string failure_;
    std::vector<std::string> notes_;

    // The current step's own state.
    bool started_ = false;
    int phase_ = 0;
    double startTime_ = 0.0;
    uint64_t startFrame_ = 0;
    std::chrono::steady_clock::time_point waitStart_{};  // a wait on the clock began
    glm::vec2 from_{0.0f};
    glm::vec2 to_{0.0f};
    std::optional<std::filesystem::path> shotRequest_;
    std::string shotError_;
};

}  // namespace app
