#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>

#include "app/App.h"
#include "frame/CommonComs.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameRunData.h"
#include "platform/core/Clock.h"
#include "platform/scene/SceneGraph.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"
#include "save/AccountSongDataCtrl.h"
#include "save/AppSetDataCtrl.h"
#include "save/EquipDataMgr.h"
#include "save/GradeDataCtrl.h"
#include "save/LogEventDataCtrl.h"
#include "save/OreDataMgr.h"
#include "save/SceneDataCtrl.h"
#include "save/SingInDataCtrl.h"
#include "save/UserDataCtrl.h"
#include "ui/UIManager.h"

namespace testing_support {

// The sink captures `this` and may run on other threads. id_ is the last member, so the mutex and
// the list exist before the first record can arrive.
LogCapture::LogCapture()
    : id_(platform::AddLogSink([this](platform::LogLevel level, std::string_view tag, std::string_view text) {
          std::lock_guard lock(mutex_);
          records_.push_back(LogRecord{level, std::string(tag), std::string(text)});
      })) {}

LogCapture::~LogCapture() { platform::RemoveLogSink(id_); }

std::vector<LogRecord> LogCapture::Records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

// Takes no lock itself: Count does, and the mutex is not recursive.
bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts records, not occurrences: a record holding the text twice counts once, and an empty text
// matches every record.
size_t LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& r : records_) {
        if (r.text.find(text) != std::string::npos) ++n;
    }
    return n;
}

size_t LogCapture::Errors() const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& r : records_) {
        if (r.level == platform::LogLevel::Error) ++n;
    }
    return n;
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The random part keeps test processes apart, the counter keeps folders within one process
    // apart.
    path_ = std::filesystem::temp_directory_path() /
            ("cadence-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // With an error code a failed removal is ignored, where the other overload would throw out of
    // the destructor.
    std::filesystem::remove_all(path_, ec);
}

void ResetEngine() {
    // The run state machine lives for the process in the game; tests start each from scratch.
    if (GameLogic::HasInstance()) {
        GameLogic* logic = GameLogic::Instance();
        logic->UnRegistEventListen(logic);
        GameLogic::ResetInstance();
    }
    GameRunData::ResetInstance();
    ResetSaveControllers();
    // Screens hold pointers into the scene: the next boot makes them again.
    UIManager::ResetInstance();
    // Tweens and delayed calls of the last game would act on the nodes cleared next.
    platform::tween::KillAll();
    platform::SceneGraph::Instance().Clear();
    CommonComs::Clear();
    platform::ResetFrameClock();
}

void ResetSaveControllers() {
    // Save controllers fix their file path when made: a new data folder needs new ones.
    UserDataCtrl::ResetInstance();
    AccountSongDataCtrl::ResetInstance();
    EquipDataMgr::ResetInstance();
    SceneDataCtrl::ResetInstance();
    OreDataMgr::ResetInstance();
    GradeDataCtrl::ResetInstance();
    SingInDataCtrl::ResetInstance();
    AppSetDataCtrl::ResetInstance();
    LogEventDataCtrl::ResetInstance();
}

BootedGame::BootedGame(double frameMs, bool firstLaunch) : frameSeconds_(frameMs / 1000.0) {
    ResetEngine();
    app::AppOptions options;
    options.dataDir = dir_.Path();
    std::string error;
    // The failure is only recorded; the boot below still goes ahead.
    if (!app::OpenStorage(options, error)) ADD_FAILURE() << error;
    // Held as finished in memory only while booting; nothing is written.
    UserData& profile = UserDataCtrl::Instance()->data();
    const int firstLogic = profile.FirstLogic;
    if (!firstLaunch) profile.FirstLogic = 1;
    // Nor does it offer the day's sign-in: claimed "now" while booting, in memory only.
    SingInData& singIn = SingInDataCtrl::Instance()->data();
    const SingInData singInBefore = singIn;
    if (!firstLaunch) singIn.lastSingInTime = platform::UnixNowSeconds();
    app::Boot();
    if (!firstLaunch) {
        // Both controllers are looked up again, so this does not rely on the references taken
        // before the boot. The whole sign-in record goes back, which also undoes other changes the
        // boot made to it.
        UserDataCtrl::Instance()->data().FirstLogic = firstLogic;
        SingInDataCtrl::Instance()->data() = singInBefore;
    }
}

BootedGame::~BootedGame() {
    // Shutdown comes before the singletons are dropped, and dir_ is removed only after this body,
    // so the data folder exists throughout.
    app::Shutdown();
    ResetEngine();
}

void BootedGame::Frames(int count, const std::vector<int>& lifecycle) {
    for (int i = 0; i < count; ++i) {
        time_ += frameSeconds_;
        static const std::vector<int> kNone;
        // RunFrame gets the running total in seconds, not the step. With a count of 0 no frame
        // runs and `lifecycle` is not delivered.
        app::RunFrame(time_, i == 0 ? lifecycle : kNone);
    }
}

// The long frame moves the same clock but leaves the fixed step alone: at 1.0 s, FrameOf(500) runs
// a frame at 1.5 s.
void BootedGame::FrameOf(double ms, const std::vector<int>& lifecycle) {
    time_ += ms / 1000.0;
    app::RunFrame(time_, lifecycle);
}

}  // namespace testing_support
