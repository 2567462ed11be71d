#pragma once
// The block stream of a run: prepares a song (chart, tempo, block speed), keeps the run clock,
// spawns each chart entry five seconds ahead of the music, places it across the track and
// picks its kind, moves every live block towards the player, turns blocks that pass the
// player into misses, tracks progress and stars, and ends the song.
//
// Contents:
//   preparation and scene      PrepareBlockAndSong, CheckSong, LoadScene, SceneInit
//   the run                    GameStart, _Update, Reset, ClearBlock, SignRemoveBlock
//   placement (where, which)   SetBlockPos, ColorBlock, ColorLongBlock, ISLastBlock, ...
//
// Coordinates: blocks travel towards smaller z and reach the hit line (SceneConst's
// PanDingXianZ) on their entry's start time; at z <= -1 a block has passed the player.
// Every frame each live block is put where its beat says against the song clock, so a hitch,
// a stalled or drifting sound card moves no block off its beat.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/PoolType.h"
#include "frame/Singleton.h"
#include "gameplay/BlockDirection.h"
#include "gameplay/GameType.h"
#include "music/OneMp3.h"

class BlockBase;
namespace Utils::Time {
class TimeMgr;
}

class BlockLogic : public Utils::Singleton<BlockLogic> {
  public:
    // ---- constants of the stream
    static constexpr int32_t kLookAheadMs = 5000;  // entries spawn this far ahead of the music
    static constexpr int32_t kEndMarginMs = 500;   // the run ends this long before the clip
    static constexpr int32_t LongBeat = 16;        // entries longer than this lay long pieces
    static constexpr float kLongPieceSpacing = 2.0f;
    // Parts of one long piece at the most, whatever its chart entry says.
    static constexpr int kMaxLongPieceParts = 100000;
    // How far a chart may run on past the end of its decoded song: the larger of the two.
    static constexpr double kSongChartSlackMs = 3000.0;
    static constexpr double kSongChartSlackShare = 0.1;
    static constexpr float kMissZ = -1.0f;
    static constexpr float kMissGraceSeconds = 2.0f;  // one health lost per this many seconds
    static constexpr float kHeightScalePerBpmScale = 13.333333f;

    // Track speed factor set by the combo (read by the scenery).
    static constexpr float minScale = 1.0f;
    static constexpr float middleScale = 1.2f;
    static constexpr float maxScale = 1.5f;

    BlockLogic();

    // ---- preparation and scene loading
    // Reads and checks the chart first; only a good chart asks for the audio, whose
    // completion is CheckSong. A bad chart is logged and shown as a loading failure.
    bool PrepareBlockAndSong(int songId, GameType gameType);
    // Audio ready: loads the scene unless the song is no longer wanted or a run is under way.
    void CheckSong(int songID);
    // False, with the song rejected as a failed load, when its decoded length falls far short
    // of its chart's (a damaged download).
    bool SongFitsChart(int songID);
    void LoadScene(int songID);
    void SceneInit();

    // ---- the run
    void GameStart();
    // Frame step; t2 is the elapsed frame time in ms (t1 carries nothing).
    void _Update(int32_t t1, float t2);
    void Reset();
    // Every live block back to its pool; the list emptied.
    void ClearBlock();
    // A hit block: back to its pool now, out of Blocks on the next frame step.
    void SignRemoveBlock(BlockBase* block);
    // On every block hit; raises the tempo of an endless pass.
    void UpdateBPM();
    // "True" in an endless run, else "False".
    static std::string_view GetCurGameType();
    // Mark a block that passed the player as missed (health loss when reduceBlood).
    void ArriveLogic(BlockBase* block, bool reduceBlood);

    // ---- readers and the tempo
    float curBpm() const { return curBpm_; }
    void SetcurBpm(float bpm);  // also sets timeScale
    float timeScale() const { return timeScale_; }
    float bpmScale() const { return bpmScale_; }
    void SetbpmScale(float value);  // also sets m_heightScale
    float m_heightScale() const { return m_heightScale_; }
    float blockSpeed() const { return startBockSpeed; }
    float gameProgress() const { return gameProgress_; }
    int32_t playCount() const { return playCount_; }
    const std::vector<BlockBase*>& Blocks() const { return Blocks_; }
    // Where a block of `speed` with its beat at `beatSeconds` stands along the track now.
    float TrackZ(float beatSeconds, float speed) const;
    // Puts an already placed block at the end of the live list.
    void AddBlock(BlockBase* block);

    // ---- placement (where a block goes, which way it points, which kind it is)
    std::pair<float, float> SetBlockPos();
    BlockBase* ColorBlock(float x, float y);
    BlockBase* ColorLongBlock();
    bool ISLastBlock() const;
    BlockDirection GetNextBlockDiretion(int32_t D, float x, float y);
    // Lane index of x (exact match); 0 with an error logged when none.
    int GetIndexByPos(float x) const;
    int GetYIndexByPos(float y) const;
    // Bouncing walk: an edge (or no) index picks at random and turns round.
    float GetOffsetX(int index, int step);
    float GetOffsetY(int index, int step);
    // Fixed walk: wraps from the last lane to the first.
    float GetOffsetX1(int index, int step);
    float GetOffsetY1(int index, int step);
    // Long-block pieces (+1) the entry at `index` lays; 1 or less lays none.
    int LongToBlcokCount(int index) const;
    void SetPoss();
    void SetDifficultyModel(DifficultyModel model, GameModel gameModel);
    // The kinds of the current song's theme (themes outside 1 to 4 count as 1; 4 looks like 1).
    static PoolType BlockKindFor(int effectType, BlockDirection direction);
    static PoolType LongKindFor(int effectType);
    // Fills the pools of a theme's kinds before its first run, so that no block is made
    // while the song plays.
    static constexpr int32_t kWarmBlocks = 32;   // per block kind
    static constexpr int32_t kWarmPieces = 160;  // long-block pieces
    void WarmPools(int effectType);

    // ---- state (times in ms are integers, in seconds floats)
    std::shared_ptr<OneMp3> mp3Data;
    std::vector<Main> mains;
    float startBockSpeed = 0.0f;  // base block speed, units per second
    float moveSpeedScale = minScale;
    inline static GameType curGameType = GameType::Normal;
    int32_t lastSongId = 0;     // song of the current run
    int32_t ToPalyMp3Id = 0;    // song last asked for; set by the callers
    int32_t blockPlayTime = 0;  // the run clock
    float songPlayTime = 0.0f;  // start of the next entry to process
    int32_t audioLenth = 0;     // playable length of the run
    int32_t currentIndex = 0;
    int32_t lastcurrentIndex = 0;
    bool End = false;  // the chart's last block has been spawned
    int32_t createBlockCount = 0;
    int32_t missCount = 0;  // blocks missed this run
    SongLenth songLenth = SongLenth::Short;
    float waitTime = kMissGraceSeconds;
    int32_t bpmCount = 0;
    int32_t curSongStar = 0;
    float internalValue = 0.0f;  // placement pattern 0 to 3
    BlockBase* lastBlock = nullptr;

    std::array<float, 5> posXs{};
    std::array<float, 5> heightArr{1.0f, 1.4f, 1.8f, 2.2f, 2.7f};
    int xSign = 1;
    int ySign = 1;
    BlockDirection nextBlockDirection = BlockDirection::Middle;
    DifficultyModel m_DifficultyModel = DifficultyModel::None;
    GameModel m_GameModel = GameModel::Simple;

  private:
    void RegisterTick();
    void NormalEndCheck();
    void EndlessEndCheck();
    void UpdateProgress();
    void MoveBlocks(float dt);
    // The song clock of this frame, with the visual offset of the settings.
    void ReadTrackClock(float dt);
    void SpawnNext();
    bool IsTutorialRun() const;
    // Theme of the current song.
    int EffectType() const;

    float curBpm_ = 0.0f;
    float timeScale_ = 0.0f;
    float bpmScale_ = 1.0f;
    float m_heightScale_ = kHeightScalePerBpmScale;
    float gameProgress_ = 0.0f;
    int32_t playCount_ = 0;
    std::vector<BlockBase*> Blocks_;
    int32_t lastClIndex_ = -1;  // the chart's last block entry
    // The song time the track is drawn at in this frame (ms): the song clock with the visual
    // offset, or frame time on from the last reading once the song has stopped playing.
    double trackClockMs_ = 0.0;
    const Utils::Time::TimeMgr* tickedBy_ = nullptr;
};
