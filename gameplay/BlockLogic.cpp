#include "gameplay/BlockLogic.h"

#include <algorithm>
#include <string>

#include "config/Difficulty.h"
#include "frame/CommonComs.h"
#include "frame/MainScript.h"
#include "frame/PoolMgr.h"
#include "frame/TimeMgr.h"
#include "gameplay/Block.h"
#include "gameplay/BlockKinds.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameRunData.h"
#include "gameplay/LongBlock.h"
#include "gameplay/StrikeLog.h"
#include "music/AudioMgr.h"
#include "music/AuditionMgr.h"
#include "music/LoadingMp3Ctrl.h"
#include "music/Mp3DataMgr.h"
#include "music/NativeAudioMgr.h"
#include "music/SongWebMgr.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/core/Log.h"
#include "player/Bullet.h"
#include "player/GoldLogic.h"
#include "player/NoviceGuide.h"
#include "player/PlayerLogic.h"
#include "player/SceneConst.h"
#include "player/SceneMgr.h"
#include "save/AppSetDataCtrl.h"
#include "save/LogEventDataCtrl.h"
#include "save/UserDataCtrl.h"
#include "services/AdvertMgr.h"
#include "ui/AccountViewCtrl.h"
#include "ui/GameRunViewCtrl.h"
#include "ui/SongViewCtrl.h"

namespace {

constexpr const char* kTag = "blocks";

bool BulletTest() { return CommonComs::MainScript == nullptr || CommonComs::MainScript->BulletTest; }

}  // namespace

BlockLogic::BlockLogic() {
    RegisterBlockKinds();
    SetPoss();
    // A dense chart keeps a few hundred blocks alive at once; the list never grows in a run.
    Blocks_.reserve(1024);
    RegisterTick();
}

// Each AddEvent adds a callback, so tickedBy_ remembers the scheduler already joined; joining it
// twice would advance the run twice per frame. A new scheduler instance is joined afresh.
void BlockLogic::RegisterTick() {
    auto* time = Utils::Time::TimeMgr::Instance();
    if (!time || time == tickedBy_) return;
    tickedBy_ = time;
    time->AddEvent(Utils::Time::TimeState::Float, [this](int32_t t1, float t2) { _Update(t1, t2); });
}

// timeScale_ is chart units per second: at 120 bpm it equals two beats of UnitsPerBeat. SpawnNext
// divides by it, so bpm must be above zero.
void BlockLogic::SetcurBpm(float bpm) {
    curBpm_ = bpm;
    timeScale_ = bpm * static_cast<float>(OneMp3::UnitsPerBeat) / 60.0f;
}

void BlockLogic::SetbpmScale(float value) {
    bpmScale_ = value;
    m_heightScale_ = value * kHeightScalePerBpmScale;
}

std::string_view BlockLogic::GetCurGameType() { return curGameType == GameType::Endless ? "True" : "False"; }

bool BlockLogic::IsTutorialRun() const { return NoviceGuide::Instance()->IsNoviceGuide(); }

int BlockLogic::EffectType() const { return SongViewCtrl::Instance()->GetEffectType(); }

// ---------------------------------------------------------------- preparation

bool BlockLogic::PrepareBlockAndSong(int songId, GameType gameType) {
    RegisterTick();
    // The chart comes first: a song whose chart cannot be played must not start loading audio
    // that would then open a run with nothing in it.
    std::shared_ptr<OneMp3> chart = Mp3DataMgr::Instance()->ReadData(std::to_string(songId) + "_all");
    const bool anyBlock = chart && std::any_of(chart->main.begin(), chart->main.end(), [](const Main& entry) {
                              return entry.type == ChaptersType::Cl;
                          });
    if (!chart || !anyBlock || !(chart->bpm > 0.0f)) {
        platform::Logf(platform::LogLevel::Error, kTag, "chart of song {} {}; the run does not start", songId,
                       chart && chart->bpm > 0.0f ? "has no blocks" : "cannot be played");
        LoadingMp3Ctrl::Instance()->SetTitle(false, songId, true);
        return false;
    }
    mp3Data = std::move(chart);
    mains = mp3Data->main;
    lastClIndex_ = -1;
    for (size_t i = 0; i < mains.size(); ++i) {
        if (mains[i].type == ChaptersType::Cl) lastClIndex_ = static_cast<int32_t>(i);
    }
    SetcurBpm(mp3Data->bpm);

    const Difficulty* row = DifficultyMgr::Instance()->GetSingleData(songId);
    if (!row) {
        platform::Logf(platform::LogLevel::Warning, kTag,
                       "song {} has no difficulty row: chart tempo, pattern 0", songId);
    }
    if (gameType != GameType::Endless) {
        const float newBpm = row && row->newBpm > 0.0f ? row->newBpm : curBpm_;
        SetbpmScale(newBpm / curBpm_);
    }
    SetPoss();
    startBockSpeed = m_heightScale_ * curBpm_ / 60.0f;
    Reset();
    LogEventDataCtrl::Instance()->PlayAtFirstDay();
    LogEventDataCtrl::Instance()->IsFirstDay();
    internalValue = row ? row->interval : 0.0f;
    bpmCount = 0;
    curSongStar = UserDataCtrl::Instance()->GetSongStar(songId);
    curGameType = gameType;
    WarmPools(EffectType());

    // Last: the audio may already be loaded and call back at once.
    NativeAudioMgr::Instance()->LoadAAudio(songId, [](int id) { BlockLogic::Instance()->CheckSong(id); });
    return true;
}

void BlockLogic::CheckSong(int songID) {
    const GameState state = GameLogic::Instance()->State();
    if (songID != ToPalyMp3Id) return;
    if (state == GameState::RunWait || state == GameState::BlockRun || state == GameState::GameReady) return;
    if (!SongFitsChart(songID)) return;
    LoadScene(songID);
}

bool BlockLogic::SongFitsChart(int songID) {
    if (!mp3Data) return true;
    NativeAudioMgr* audio = NativeAudioMgr::Instance();
    const int decodedMs = audio->DurationMsOf(songID);
    if (decodedMs <= 0) return true;  // not known yet: the run reads it again when it starts
    const double chartMs = mp3Data->Seconds(mp3Data->TotalUnits()) * 1000.0;
    // A song may run on past its chart (an outro without blocks), but a chart that runs on far
    // past its song has entries that never come: a damaged download decodes short, and its run
    // would be empty or cut and pay as if played. It is a failed load.
    const double allowed = std::max(kSongChartSlackMs, kSongChartSlackShare * chartMs);
    if (chartMs - decodedMs <= allowed) return true;
    platform::Logf(platform::LogLevel::Error, kTag,
                   "song {} decodes to {} ms but its chart lasts {:.0f} ms; the run does not start", songID,
                   decodedMs, chartMs);
    audio->RejectSong(songID);
    return false;
}

void BlockLogic::LoadScene(int songID) {
    // Set before the request: the scene may be ready at once and SceneInit reads it.
    lastSongId = songID;
    SceneMgr::Instance()->ChangeSceneAsyc(SceneMgr::SceneNameOfEffectType(EffectType()),
                                          [] { BlockLogic::Instance()->SceneInit(); });
}

void BlockLogic::SceneInit() {
    GameLogic::Instance()->GameReady();
    LoadingMp3Ctrl::Instance()->CloseFrom();
    SongWebMgr::Instance()->RemoveSongWeb(lastSongId);
    PlayerLogic::Instance()->GameReady();
    // The menu music or a song's preview must not play under the run.
    AudioMgr::Instance()->StopAudition();
    AuditionMgr::Instance()->ClickID = -1;
    // The next run's scene is up: the results of the last one go.
    if (AccountViewCtrl::HasInstance()) AccountViewCtrl::Instance()->DisposeFrom();
}

// ---------------------------------------------------------------- the run

void BlockLogic::GameStart() {
    RegisterTick();
    songLenth = SongLenth::Long;
    const bool tutorial = IsTutorialRun();
    if (!tutorial) ++playCount_;
    NativeAudioMgr* audio = NativeAudioMgr::Instance();
    audio->Play();
    // Seconds is used as milliseconds here, like ClipLength. If the length is not known yet the
    // result is zero or less, and _Update asks for it again.
    audioLenth =
        tutorial ? NoviceGuide::Instance()->Seconds - kEndMarginMs : audio->ClipLength - kEndMarginMs;
    GoldLogic::Instance()->ReadyGold();
    // Every second run gets an interstitial ready for its way back to the menu.
    if (playCount_ != 0 && playCount_ % 2 == 0) AdvertMgr::Instance()->PrelodInterstitial();
    gameProgress_ = 0.0f;
    LogEventDataCtrl::Instance()->PlayLogEvent(lastSongId);
    LogEventDataCtrl::Instance()->LogThreeEvent(lastSongId);
}

void BlockLogic::_Update(int32_t, float t2) {
    // A replaced stream stays registered with the scheduler; only the current one runs.
    if (Instance() != this) return;
    GameLogic* logic = GameLogic::Instance();
    if (logic->State() != GameState::BlockRun && logic->State() != GameState::GoldRun) return;
    blockPlayTime += static_cast<int32_t>(t2);
    if (audioLenth <= 0) {
        // The clip's length was not known when it started; ask again rather than divide by it.
        const int clip = platform::MusicDurationMs(NativeAudioMgr::Instance()->MusicID());
        if (clip > kEndMarginMs) audioLenth = clip - kEndMarginMs;
    }
    if (audioLenth > 0) {
        // The end check before progress: an endless pass ends on the stars it had before its
        // last frame (two), as it is handed to the next pass in that frame. A normal run is
        // not judged until its coin lane is over, by which time its third star is in.
        if (curGameType == GameType::Endless) {
            EndlessEndCheck();
        } else {
            NormalEndCheck();
        }
        // A new pass starts from nothing: progress 0 changes no star.
        if (audioLenth > 0) UpdateProgress();
    }
    // An end check may have handed the run on (a new pass, or the menus).
    if (logic->State() != GameState::BlockRun && logic->State() != GameState::GoldRun) return;
    ReadTrackClock(t2);
    MoveBlocks(t2 * 0.001f);
    if (logic->State() == GameState::BlockRun) SpawnNext();
}

void BlockLogic::NormalEndCheck() {
    GameLogic* logic = GameLogic::Instance();
    if (blockPlayTime >= audioLenth && logic->State() == GameState::BlockRun) {
        NativeAudioMgr::Instance()->SlowStop();
        GameRunViewCtrl::Instance()->SetPauseBtn(false);
        if (createBlockCount == 0) {
            // Nothing came to play: no stars, no coin lane, nothing paid.
            platform::Logf(platform::LogLevel::Error, kTag, "song {} ended without a block; nothing is paid",
                           lastSongId);
            GameRunData::Instance()->SetStar(0);
            GoldLogic::Instance()->goldState = GoldLogic::GoldState::End;
        } else {
            GoldLogic::Instance()->StartGold();
        }
    }
    if (GoldLogic::Instance()->goldState == GoldLogic::GoldState::End) {
        if (GameRunData::Instance()->nowStar >= 3 && curSongStar >= 3) {
            ToPalyMp3Id = lastSongId;
            PrepareBlockAndSong(lastSongId, GameType::Endless);
        } else {
            if (Bullet* bullet = PlayerLogic::Instance()->bullet()) bullet->BulletEnd();
            logic->SetState(GameState::Wind);
        }
    }
}

void BlockLogic::EndlessEndCheck() {
    GameLogic* logic = GameLogic::Instance();
    if (blockPlayTime < audioLenth || logic->State() != GameState::BlockRun) return;
    // Leaving BlockRun has to come first: CheckSong ignores a loaded song in that state, and its
    // callback may arrive while PrepareBlockAndSong is still running. ToPalyMp3Id is set
    // beforehand for the same reason.
    logic->SetState(GameState::Wind);
    ToPalyMp3Id = lastSongId;
    PrepareBlockAndSong(lastSongId, GameType::Endless);
}

void BlockLogic::UpdateProgress() {
    gameProgress_ =
        std::clamp(static_cast<float>(blockPlayTime) / static_cast<float>(audioLenth), 0.0f, 1.0f);
    GameRunViewCtrl* screen = GameRunViewCtrl::Instance();
    screen->SetBar(gameProgress_);
    GameRunData* data = GameRunData::Instance();
    // Stars are for blocks played through: a stream that laid none earns none.
    const int star = createBlockCount > 0 ? static_cast<int>(gameProgress_ / data->scale) : 0;
    if (star != 0 && star != data->nowStar) {
        // Stored first, so the coin estimate the screen shows counts the new star.
        data->SetStar(star);
        screen->SetStar(star);
    }
}

void BlockLogic::ReadTrackClock(float dt) {
    NativeAudioMgr* audio = NativeAudioMgr::Instance();
    if (platform::MusicPlaying(audio->MusicID())) {
        // The clock waits through a stall of the sound and jumps with a seek; so does the track.
        trackClockMs_ =
            static_cast<double>(audio->getCurrentPosition()) + AppSetDataCtrl::Instance()->VisualOffsetMs();
    } else {
        // The song has ended (the coin lane) or was never heard: the last blocks run out on
        // frame time.
        trackClockMs_ += static_cast<double>(dt);
    }
}

float BlockLogic::TrackZ(float beatSeconds, float speed) const {
    return speed * (beatSeconds - static_cast<float>(trackClockMs_ * 0.001)) + SceneConst::PanDingXianZ();
}

void BlockLogic::MoveBlocks(float dt) {
    for (BlockBase* block : Blocks_) {
        if (!block->IsActive()) continue;
        glm::vec3 at = block->Pos();
        at.z = TrackZ(block->beatSeconds, block->moveSpeed);
        block->SetPos(at);
    }
    std::erase_if(Blocks_, [](const BlockBase* block) { return !block->IsActive(); });

    waitTime = std::max(0.0f, waitTime - dt);
    for (size_t i = 0; i < Blocks_.size(); ++i) {
        BlockBase* block = Blocks_[i];
        if (block->isMiss) continue;
        if (block->Pos().z <= kMissZ) {
            const bool reduce = waitTime <= 0.0f;
            if (reduce) waitTime = kMissGraceSeconds;
            ArriveLogic(block, reduce);
            // Out of the list now: its pool may hand it out again in this very frame.
            Blocks_.erase(Blocks_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        break;
    }
}

void BlockLogic::ArriveLogic(BlockBase* block, bool reduceBlood) {
    block->isMiss = true;
    const glm::vec3 at = block->Pos();
    GameRunViewCtrl::Instance()->SetMissPos(at.x, at.y, at.z);
    ++missCount;
    NoteStrike(StrikeKind::Miss, *block);
    if (BulletTest()) {
        const auto* piece = dynamic_cast<const LongBlock*>(block);
        if (!piece || piece->part == LongBlockParts::Head) PlayerLogic::Instance()->ResetCombo();
    }
    PoolMgr::Reset(block);
    GameRunViewCtrl::Instance()->Shake();
    GameRunViewCtrl::Instance()->ShowSuiPing();
    if (reduceBlood && !IsTutorialRun()) GameRunData::Instance()->LostHealth(1);
    GameLogic::Instance()->Vibrate();
}

void BlockLogic::SpawnNext() {
    if (End) return;
    const auto ahead = static_cast<float>(blockPlayTime + kLookAheadMs);
    if (!(songPlayTime * 1000.0f < ahead) || audioLenth < blockPlayTime + kLookAheadMs) return;
    if (currentIndex < 0 || currentIndex >= static_cast<int32_t>(mains.size())) return;
    const Main& entry = mains[static_cast<size_t>(currentIndex)];
    if (entry.type == ChaptersType::Cl) {
        const int position = NativeAudioMgr::Instance()->getCurrentPosition();
        // The song is not running yet: the same entry is tried again next frame.
        if (position < 0) return;
        blockPlayTime = position;
        const auto [x, y] = SetBlockPos();
        BlockBase* block = ColorBlock(x, y);
        if (block) {
            block->SetPos({0.0f, 0.0f, 0.0f});
            if (auto* ordinary = dynamic_cast<Block*>(block)) {
                ordinary->chapterType = entry.effectType;
            }
            block->SetObjState(entry.effectType != ChapterEffectType::B1);
            Blocks_.push_back(block);
            ++createBlockCount;
            if (ISLastBlock()) End = true;
            const float speed = startBockSpeed * bpmScale_;
            const float z = TrackZ(songPlayTime, speed);
            block->Init(static_cast<float>(entry.blockLength), speed, currentIndex, x, y);
            block->beatSeconds = songPlayTime;
            block->SetPos({x, y, z});
            lastBlock = block;
            const int count = LongToBlcokCount(currentIndex);
            for (int i = 0; i <= count - 2; ++i) {
                BlockBase* piece = ColorLongBlock();
                if (!piece) break;
                piece->Init(0.0f, speed, currentIndex, x, y);
                piece->blockColorPos = BlockColorPos::None;
                if (auto* part = dynamic_cast<LongBlock*>(piece)) {
                    part->part = i == 0 ? LongBlockParts::Head
                                        : (i == count - 2 ? LongBlockParts::End : LongBlockParts::Body);
                }
                if (i == 0) lastBlock = piece;
                piece->beatSeconds = songPlayTime + kLongPieceSpacing * static_cast<float>(i + 1) / speed;
                piece->SetPos({x, y, z + kLongPieceSpacing * static_cast<float>(i + 1)});
                Blocks_.push_back(piece);
            }
        } else {
            platform::Logf(platform::LogLevel::Error, kTag, "no block for entry {} of song {}", currentIndex,
                           lastSongId);
        }
    }
    songPlayTime += static_cast<float>(entry.blockLength) / timeScale_;
    ++currentIndex;
    ++lastcurrentIndex;
}

int BlockLogic::LongToBlcokCount(int index) const {
    if (index < 0 || index >= static_cast<int>(mains.size())) return 1;
    const int32_t length = mains[static_cast<size_t>(index)].blockLength;
    if (length <= LongBeat) return 1;
    double seconds = static_cast<double>(length) / OneMp3::UnitsPerBeat * 60.0 / curBpm_;
    // A piece never outlasts the song: what is left of it after the entry's start bounds it.
    if (audioLenth > 0) seconds = std::min(seconds, std::max(0.0, audioLenth / 1000.0 - songPlayTime));
    const double parts = static_cast<double>(bpmScale_) * startBockSpeed * seconds / kLongPieceSpacing;
    if (!(parts > 0.0)) return 0;
    return static_cast<int>(std::min(parts, static_cast<double>(kMaxLongPieceParts)));
}

void BlockLogic::UpdateBPM() {
    if (curGameType != GameType::Endless) return;
    ++bpmCount;
    // Integer division raises k by one per 30 calls, up to 20. A count of 29 gives scale 1.2, 75
    // gives 1.4, and from 600 on it stays at 3.2.
    const int k = std::min(bpmCount / 30, 20);
    SetbpmScale(static_cast<float>(10 * k + 120) / 100.0f);
}

void BlockLogic::Reset() {
    blockPlayTime = 0;
    trackClockMs_ = 0.0;
    songPlayTime = 0.0f;
    currentIndex = 0;
    lastcurrentIndex = 0;
    End = false;
    createBlockCount = 0;
    missCount = 0;
    ClearBlock();
    GoldLogic::Instance()->ClearGold();
    PlayerLogic::Instance()->ResetCombo();
}

void BlockLogic::ClearBlock() {
    for (BlockBase* block : Blocks_) {
        // Blocks already back in a pool can stay listed until the next MoveBlocks; the check keeps
        // them from being returned twice.
        if (block->IsActive()) PoolMgr::Reset(block);
    }
    Blocks_.clear();
}

void BlockLogic::AddBlock(BlockBase* block) {
    if (block) Blocks_.push_back(block);
}

void BlockLogic::SignRemoveBlock(BlockBase* block) {
    if (!block) return;
    if (std::find(Blocks_.begin(), Blocks_.end(), block) == Blocks_.end()) {
        const glm::vec3 pos = block->Pos();
        platform::Logf(platform::LogLevel::Warning, kTag,
                       "block to remove is not in the stream: ({}, {}, {})", pos.x, pos.y, pos.z);
        return;
    }
    // The pointer stays in Blocks_ until MoveBlocks drops inactive blocks, so a removal does not
    // disturb a walk over the list.
    PoolMgr::Reset(block);
}
