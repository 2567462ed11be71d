/*
 * Runs the frame loop without a window, feeding it input, lifecycle events and calls scripted by
 * frame number. The script is shared by the whole process and filled through the free functions;
 * each new frame looks up its own number and plays what is stored there, pointer steps first, then
 * events, then calls. Time comes from the frame count alone.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/backend/Pointer.h"
#include "platform/device/Vibration.h"
#include "platform/device/Device.h"

namespace platform::headless {
namespace {

struct PointerStep {
    PointerAction action;
    glm::vec2 position;
};

// Multimaps keep entries of the same frame in the order they were added, so a down and an up in
// one frame play in that order.
struct Script {
    std::multimap<uint64_t, PointerStep> pointer;
    std::multimap<uint64_t, AppEvent> events;
    std::multimap<uint64_t, std::function<void()>> calls;
};

Script& TheScript() {
    static Script script;
    return script;
}

class HeadlessBackend final : public Backend {
  public:
    const char* Name() const override { return "headless"; }

    bool Init(const BackendConfig& config, std::string*) override {
        // A length of zero or less would stop or reverse game time, so it falls back to 1/60 s.
        frameSeconds_ = config.frameSeconds > 0.0 ? config.frameSeconds : 1.0 / 60.0;
        SetScreen({config.width, config.height});
        // No device to shake: requests are recorded for tests to read.
        InstallVibrationRecorder();
        return true;
    }

    double BeginFrame(std::vector<AppEvent>& events) override {
        // Counted up before the lookups, so the first frame is 1 and entries scripted for frame 0
        // are not played.
        ++frame_;
        BeginPointerFrame();
        Script& s = TheScript();
        auto [pb, pe] = s.pointer.equal_range(frame_);
        for (auto it = pb; it != pe; ++it) {
            switch (it->second.action) {
                case PointerAction::Down:
                    SetPointerDown(it->second.position);
                    break;
                case PointerAction::Move:
                    SetPointerMove(it->second.position);
                    break;
                case PointerAction::Up:
                    SetPointerUp(it->second.position);
                    break;
            }
        }
        auto [eb, ee] = s.events.equal_range(frame_);
        for (auto it = eb; it != ee; ++it) events.push_back(it->second);
        // Calls are taken out first: a call may script further frames.
        std::vector<std::function<void()>> calls;
        auto [cb, ce] = s.calls.equal_range(frame_);
        for (auto it = cb; it != ce; ++it) calls.push_back(std::move(it->second));
        // Erased before the calls run, so a call scripting another for this same frame adds an
        // entry that is not reached.
        s.calls.erase(cb, ce);
        for (auto& call : calls) call();
        // Game time is exact multiples of the frame length: runs repeat to the bit.
        return static_cast<double>(frame_) * frameSeconds_;
    }

    // Nothing to present or wait for, so frames follow each other at once.
    void EndFrame() override {}

  private:
    double frameSeconds_ = 1.0 / 60.0;
    uint64_t frame_ = 0;
};

}  // namespace

void ScriptPointer(uint64_t frame, PointerAction action, glm::vec2 position) {
    TheScript().pointer.emplace(frame, PointerStep{action, position});
}

void ScriptEvent(uint64_t frame, AppEvent event) { TheScript().events.emplace(frame, event); }

void ScriptCall(uint64_t frame, std::function<void()> call) {
    TheScript().calls.emplace(frame, std::move(call));
}

// Pointer steps and events stay stored after they are played, so without this a new backend,
// counting from 1 again, would play them once more.
void ClearScript() { TheScript() = Script{}; }

}  // namespace platform::headless

namespace platform {

std::unique_ptr<Backend> CreateHeadlessBackend() { return std::make_unique<headless::HeadlessBackend>(); }

}  // namespace platform
