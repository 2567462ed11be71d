/*
 * Groups save writes into steps that share one global state. The outermost Begin opens a store
 * batch and holds messages; its End writes the changed records, closes the batch, flushes the
 * files and queues a flag for the writer thread to set. Confirmations then run in commit order,
 * either at once after waiting or from a frame hook. Nested steps only add names and callbacks to
 * the outermost one.
 */
#include "save/SaveStep.h"

#include <atomic>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "frame/AppConstant.h"
#include "frame/MessageCtrl.h"
#include "platform/core/FrameHooks.h"
#include "platform/core/Log.h"
#include "platform/store/DiskWriter.h"
#include "platform/store/KeyValueStore.h"
#include "save/AccountSongDataCtrl.h"
#include "save/AppSetDataCtrl.h"
#include "save/EquipDataMgr.h"
#include "save/GradeDataCtrl.h"
#include "save/JsonDataTool.h"
#include "save/LogEventDataCtrl.h"
#include "save/OreDataMgr.h"
#include "save/SceneDataCtrl.h"
#include "save/SingInDataCtrl.h"
#include "save/UserDataCtrl.h"

namespace {

constexpr std::string_view kTag = "save";

// A committed step whose confirmations wait for the writer thread.
struct Unconfirmed {
    // Shared with the callback queued for the writer thread, so the flag stays valid while this
    // entry is moved about in the queue.
    std::shared_ptr<std::atomic<bool>> durable;
    std::vector<std::function<void()>> shown;
    std::string what;
};

struct StepState {
    int depth = 0;
    bool batching = false;  // the store collects this step's values
    std::vector<std::function<void()>> shown;
    std::string what;
    std::deque<Unconfirmed> unconfirmed;
    bool wait = true;
    // -1 while no frame hook is registered; one hook serves all waiting steps.
    int hook = -1;
};

StepState& State() {
    static StepState state;
    return state;
}

template <typename TCtrl>
void WriteIfChanged() {
    // HasInstance is asked first so that a commit does not create a controller merely to find
    // nothing to write.
    if (TCtrl::HasInstance() && TCtrl::Instance()->dataChange) TCtrl::Instance()->WriteData();
}

void WriteChanged() {
    WriteIfChanged<UserDataCtrl>();
    WriteIfChanged<AccountSongDataCtrl>();
    WriteIfChanged<EquipDataMgr>();
    WriteIfChanged<SceneDataCtrl>();
    WriteIfChanged<OreDataMgr>();
    WriteIfChanged<GradeDataCtrl>();
    WriteIfChanged<SingInDataCtrl>();
    WriteIfChanged<AppSetDataCtrl>();
    WriteIfChanged<LogEventDataCtrl>();
}

template <typename TCtrl>
void ReconcileFile() {
    JsonDataTool::Reconcile(AppConstant::GetPersistentDataPath() + std::string(TCtrl::FileName));
}

void Confirm(Unconfirmed& step) {
    if (!step.what.empty()) platform::Logf(platform::LogLevel::Info, kTag, "on the disk: {}", step.what);
    // The step's own messages go first, then what the screens show on top of them.
    if (MessageCtrl::HasInstance()) MessageCtrl::Instance()->Release();
    for (auto& shown : step.shown) {
        if (shown) shown();
    }
}

void Name(std::string what) {
    StepState& s = State();
    if (what.empty()) return;
    // Names accumulate: "song bought" followed by "ad paid" is logged as "song bought; ad paid".
    s.what = s.what.empty() ? std::move(what) : s.what + "; " + what;
}

void Begin(std::string what) {
    StepState& s = State();
    // Only the outermost step clears the name; a nested one appends to it.
    if (s.depth++ == 0) s.what.clear();
    Name(std::move(what));
    if (s.depth > 1) return;
    // Remembered so that End closes a batch only if this step opened one.
    s.batching = platform::HasPrefs();
    if (s.batching) platform::Prefs().BeginBatch();
    // Held once per outermost step. The matching Release is in Confirm, not End, so messages stay
    // back until the step is durable.
    MessageCtrl::Instance()->Hold();
}

void End() {
    StepState& s = State();
    if (s.depth > 1) {
        --s.depth;
        return;
    }
    // Everything changed so far goes out with the step, while it is still open, so that the
    // files wait behind the one transaction.
    WriteChanged();
    s.depth = 0;
    if (s.batching) platform::Prefs().EndBatch();
    s.batching = false;
    JsonDataTool::FlushStepFiles();
    // The exchange leaves the shared lists empty, so the next step cannot repeat these callbacks
    // or this name.
    Unconfirmed step{std::make_shared<std::atomic<bool>>(false), std::exchange(s.shown, {}),
                     std::exchange(s.what, {})};
    // Must come after the batch and the files are handed over: the flag stands for everything
    // queued before it.
    platform::QueueWhenDurable([durable = step.durable] { durable->store(true); });
    s.unconfirmed.push_back(std::move(step));
    if (s.wait) {
        platform::WaitForWrites();
        RunDurableConfirmations();
        return;
    }
    if (s.hook < 0) {
        // Before anything else of the frame, so a screen sees the confirmation in one frame.
        s.hook = platform::AddFrameHook(platform::FramePhase::Background, RunDurableConfirmations, -200);
    }
}

}  // namespace

SaveStep::SaveStep(std::string what) { Begin(std::move(what)); }

SaveStep::~SaveStep() { End(); }

// The leading :: reaches the free function; without it this would call itself forever.
void SaveStep::Name(std::string what) { ::Name(std::move(what)); }

// Callbacks of a nested step join the same list and run only when the outermost step is confirmed.
void SaveStep::Then(std::function<void()> shown) { State().shown.push_back(std::move(shown)); }

bool SaveStep::IsOpen() { return State().depth > 0; }

void SetSaveStepsWait(bool wait) { State().wait = wait; }

bool SaveStepsWait() { return State().wait; }

// The destructor at the closing brace does the commit; inside an open step this only adds its
// name.
void CommitChangedSaves(const std::string& what) { SaveStep step(what); }

void RunDurableConfirmations() {
    StepState& s = State();
    // In order: the writer thread makes the steps durable in the order they were handed over.
    while (!s.unconfirmed.empty() && s.unconfirmed.front().durable->load()) {
        // Taken off the queue before it is confirmed, because a callback may end a step of its own
        // and so change the queue or re-enter this loop.
        Unconfirmed step = std::move(s.unconfirmed.front());
        s.unconfirmed.pop_front();
        Confirm(step);
    }
    // Checked after the callbacks, so a step one of them has just queued keeps the hook alive.
    if (s.unconfirmed.empty() && s.hook >= 0) {
        platform::RemoveFrameHook(s.hook);
        s.hook = -1;
    }
}

bool HasUnconfirmedSteps() { return !State().unconfirmed.empty(); }

// Uses only each controller's static file name, so no controller has to exist yet.
void ReconcileSaves() {
    ReconcileFile<UserDataCtrl>();
    ReconcileFile<AccountSongDataCtrl>();
    ReconcileFile<EquipDataMgr>();
    ReconcileFile<SceneDataCtrl>();
    ReconcileFile<OreDataMgr>();
    ReconcileFile<GradeDataCtrl>();
    ReconcileFile<SingInDataCtrl>();
    ReconcileFile<AppSetDataCtrl>();
    ReconcileFile<LogEventDataCtrl>();
}
