/*
 * Drives the notice shown while a song loads. SetTitle checks the game state, has OpenFrom reset
 * the values of the last opening, and then sets the title. From then on each Share tick adds to
 * the timer, recomputes the bar and refreshes the view, until CloseFrom clears IsOpen.
 */
#include "music/LoadingMp3Ctrl.h"

#include <algorithm>
#include <cmath>

#include "frame/IEnumeratorMgr.h"
#include "frame/TimeMgr.h"
#include "gameplay/GameLogic.h"
#include "music/AudioMgr.h"
#include "music/SongWebMgr.h"
#include "platform/core/Log.h"
#include "ui/LoadingMp3View.h"
#include "ui/UIManager.h"

namespace {
constexpr std::string_view kTag = "LoadingMp3";

void RefeshView() {
    if (ViewBase* view = UIManager::Instance()->GetView(UIView::LoadingMp3View)) view->Refesh();
}
}  // namespace

LoadingMp3Ctrl::LoadingMp3Ctrl() {
    UIManager::RegisterView<LoadingMp3View>(UIView::LoadingMp3View);
    RegistEventListen(this);
    // The scheduler keeps the callback for the process; a retired controller stays alive and
    // idle (IsOpen false), so the capture stays valid.
    if (auto* time = Utils::Time::TimeMgr::Instance()) {
        time->AddEvent(Utils::Time::TimeState::Share, [this](int32_t, float ms) { Tick(ms); });
    }
}

void LoadingMp3Ctrl::SetTitle(bool net, int showLoadingSongId, bool LoadFail) {
    const GameState state = GameLogic::Instance()->State();
    if (state != GameState::Wind && state != GameState::Account) return;
    ShowLoadingSongId = showLoadingSongId;
    netloading = net;
    // Must come before the failure branch: OpenFrom sets NetWork to true, which would wipe out the
    // failure mark.
    OpenFrom();
    if (LoadFail) {
        title = FailText;
        NetWork = false;
        platform::Logf(platform::LogLevel::Info, kTag, "song {}: {}", showLoadingSongId, FailText);
    } else {
        title = LoadingText;
    }
    RefeshView();
}

void LoadingMp3Ctrl::OpenFrom() {
    closeShown = false;
    progress = 0.0f;
    closeByHand = false;
    timer = 0.0f;
    NetWork = true;
    // Ties the delayed call to this opening. Close at 3 s and reopen at 5 s, and the first call,
    // due at 10 s, finds serial 1 against openSerial_ 2 and leaves the button hidden.
    const int serial = ++openSerial_;
    if (IEnumeratorMgr* runner = IEnumeratorMgr::Instance()) {
        runner->InvokeCall(closeTime, [this, serial] {
            if (IsOpen && serial == openSerial_ && showClose) closeShown = true;
        });
    }
    IsOpen = true;
    UIManager::Instance()->Open(UIView::LoadingMp3View);
    RefeshView();
}

void LoadingMp3Ctrl::CloseFrom() {
    NetWork = false;
    netloading = false;
    IsOpen = false;
    closeShown = false;
    if (UIManager::HasInstance()) UIManager::Instance()->Dispose(UIView::LoadingMp3View);
}

void LoadingMp3Ctrl::DisposeFrom() {
    CloseFrom();
    UnRegistEventListen(this);
    // A controller that has already been replaced must not reset its successor.
    if (HasInstance() && Instance() == this) ResetInstance();
}

void LoadingMp3Ctrl::ProcessEvent(const MessageBody& message) {
    if (message.msgId != MsgId(LoadMp3Mes::LoadMp3Close)) return;
    AudioMgr::Instance()->BtnSoun();
    CloseFrom();
    // Stays set until the next OpenFrom, so it can still be read once the screen is gone.
    closeByHand = true;
}

void LoadingMp3Ctrl::Tick(float elapsedMs) {
    if (!IsOpen) return;
    timer += elapsedMs * 0.001f;
    Step();
    RefeshView();
}

void LoadingMp3Ctrl::Step() {
    // After a failed fetch the bar keeps its value, and time no longer moves it.
    if (netloading && !NetWork) return;
    IEnumeratorMgr* runner = IEnumeratorMgr::Instance();
    const float scene = runner ? runner->GetSceneAndMusicProgress(ShowLoadingSongId) : 0.0f;
    if (netloading) {
        const float download = SongWebMgr::Instance()->GetDownloadProgress(ShowLoadingSongId);
        const float value = (download * 0.5f + scene * 0.5f) * 0.5f;
        if (value > 0.5f) {
            progress = value;
            return;
        }
    } else if (scene >= 0.5f) {
        progress = scene;
        return;
    }
    // The estimate runs on time alone: with allTime at 10 it is 0.25 after 5 s and stays at 0.5
    // from 10 s on. A local load switches to the scene value only from 0.5, so that switch never
    // moves the bar back.
    progress = std::min(timer / (allTime * 2.0f), 0.5f);
}

std::string LoadingMp3Ctrl::ProgressText() const {
    return std::to_string(static_cast<int>(std::floor(progress * 100.0f))) + "%";
}
