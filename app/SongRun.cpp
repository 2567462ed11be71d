/*
 * Checks a song, starts it, and gathers the game's singletons into one RunOutcome when the run
 * ends. CheckSong belongs before StartSong, which does not test the id itself. From then on
 * StartTap and Step work frame by frame: Step follows the state of GameLogic, holds a pending
 * outcome first, and publishes it once a delay has passed. A failed load skips that delay.
 */
#include "app/SongRun.h"

#include <fmt/format.h>

#include "config/SongList.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameRunData.h"
#include "gameplay/GameType.h"
#include "music/LoadingMp3Ctrl.h"
#include "music/Mp3DataMgr.h"
#include "platform/backend/Pointer.h"
#include "platform/core/Log.h"
#include "player/PlayerLogic.h"
#include "save/UserDataCtrl.h"
#include "ui/SongViewCtrl.h"

namespace app {
namespace {

// Long enough after the exit flight begins that the hand-over to the rewards is seen.
constexpr double kHandOverSeconds = 3.0;
// A death is reported after the run has visibly stopped.
constexpr double kDeathSeconds = 1.0;

}  // namespace

// The table is asked before the chart, so an id without a row gives Unknown without a chart being
// read. `why` is written only on failure; with None it keeps what the caller had in it. For song 7
// the chart name is "7_all".
SongProblem CheckSong(int32_t songId, std::string& why) {
    if (!SongListMgr::Instance()->GetSong(songId)) {
        why = fmt::format("no song {} in the song table; the songs are {}", songId, SongIds());
        return SongProblem::Unknown;
    }
    const std::string chart = std::to_string(songId) + "_all";
    if (!Mp3DataMgr::Instance()->ReadData(chart)) {
        why = fmt::format("song {}: its chart {}{} does not read", songId, Mp3DataMgr::path, chart);
        return SongProblem::BadChart;
    }
    return SongProblem::None;
}

std::string SongIds() {
    std::string ids;
    for (const SongList* song : SongListMgr::Instance()->GetData()) {
        if (!ids.empty()) ids += ", ";
        ids += std::to_string(song->id);
    }
    return ids;
}

void SkipTutorial() { UserDataCtrl::Instance()->WriteNovice(); }

void StartSong(int32_t songId) {
    SongViewCtrl::Instance()->curSongID = songId;
    BlockLogic* blocks = BlockLogic::Instance();
    blocks->ToPalyMp3Id = songId;
    LoadingMp3Ctrl::Instance()->SetTitle(false, songId, false);
    blocks->PrepareBlockAndSong(songId, GameType::Normal);
}

std::string OutcomeLine(const RunOutcome& o) {
    return fmt::format("stars={} score={} max_combo={} struck={} missed={} coins={}", o.stars, o.score,
                       o.maxCombo, o.struck, o.missed, o.coins);
}

RunOutcome RunWatch::Snapshot(bool completed) const {
    const GameRunData* run = GameRunData::Instance();
    const PlayerLogic* player = PlayerLogic::Instance();
    RunOutcome o;
    o.completed = completed;
    o.stars = run->nowStar;
    o.score = run->sorce;
    o.maxCombo = player->SongMaxCombo;
    o.struck = player->TotalBlockCount;
    o.missed = BlockLogic::Instance()->missCount;
    o.coins = run->FinallyGetGold();
    return o;
}

void RunWatch::StartTap() {
    GameLogic* logic = GameLogic::Instance();
    if (logic->State() == GameState::RunWait && platform::Pointer().pressed) logic->GameStart();
}

void RunWatch::Step(double now) {
    // The first outcome is final: later calls change nothing.
    if (outcome_) return;
    GameLogic* logic = GameLogic::Instance();
    const GameState state = logic->State();

    if (state == GameState::BlockRun) sawRun_ = true;
    const LoadingMp3Ctrl* loading = LoadingMp3Ctrl::HasInstance() ? LoadingMp3Ctrl::Instance() : nullptr;
    // The fail text counts only while BlockRun has not been seen.
    if (!sawRun_ && loading && loading->IsOpen && loading->title == LoadingMp3Ctrl::FailText) {
        loadFailed_ = true;
        outcome_ = Snapshot(false);
        return;
    }
    // The numbers are taken in the step that sees the end, so changes during the wait do not reach
    // the outcome. sawRun_ keeps out a Died state from before the run, and a set pending_ keeps
    // endSeenAt_ from moving on with each frame.
    if (!pending_ && sawRun_ && state == GameState::Died) {
        pending_ = Snapshot(false);
        endSeenAt_ = now;
    }
    // A normal run ends when the coin lane hands the weapon its exit flight.
    if (!pending_ && sawRun_ && state == GameState::Wind && logic->LastState() == GameState::GoldRun) {
        pending_ = Snapshot(true);
        endSeenAt_ = now;
    }
    // With the end seen at 40.0, a death is published by the first Step at 41.0 or later, a
    // completed run at 43.0 or later.
    if (pending_ && now - endSeenAt_ >= (pending_->completed ? kHandOverSeconds : kDeathSeconds)) {
        outcome_ = pending_;
        const BlockLogic* blocks = BlockLogic::Instance();
        platform::Logf(platform::LogLevel::Info, "app",
                       "run over: {} (playable length {} ms, {} blocks made)", OutcomeLine(*outcome_),
                       blocks->audioLenth, blocks->createBlockCount);
    }
}

}  // namespace app
