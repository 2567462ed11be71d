// Where a spawned block goes across the track, which way its arrow points and which kind it
// is: a walk from the previous block shaped by the song's pattern and the chart's durations.

#include <array>
#include <vector>

#include "frame/PoolMgr.h"
#include "gameplay/BlockBase.h"
#include "gameplay/BlockLogic.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "player/NoviceGuide.h"
#include "player/PlayerLogic.h"
#include "ui/SongViewCtrl.h"

namespace {

constexpr int kLanes = 5;

// Patterns outside 0 to 3 place as pattern 0: on the track, never at the origin.
int Pattern(float internalValue) {
    const int pattern = static_cast<int>(internalValue);
    return pattern >= 0 && pattern <= 3 ? pattern : 0;
}

// How the next place is found from an entry's duration and the pattern.
enum class Walk { Same, Bounce1, Bounce2, Fixed1, Fixed2, Other };

// Lengths below 8 or above 32 give Other, which SetBlockPos answers with a random place and
// GetNextBlockDiretion with Middle. Pattern 1 is the one that uses the fixed walks: length 12
// gives Fixed1 and length 20 gives Fixed2, while pattern 2 gives Bounce1 and Bounce2. Both callers
// must share this table, or arrows would stop matching the places that follow.
Walk WalkFor(int32_t length, int pattern) {
    if (length == 8) return pattern == 3 ? Walk::Bounce1 : Walk::Same;
    if (length >= 9 && length <= 16) {
        if (pattern == 0) return Walk::Same;
        return pattern == 1 ? Walk::Fixed1 : Walk::Bounce1;
    }
    if (length >= 17 && length <= 32) {
        if (pattern == 0) return Walk::Bounce1;
        return pattern == 1 ? Walk::Fixed2 : Walk::Bounce2;
    }
    return Walk::Other;
}

// Larger x is right and larger y is up. Comparing with exactly zero works because both ends come
// from the same tables, so an unchanged lane subtracts to 0. A fixed step from x 26.4, y 1.0 wraps
// to x 23.6 and climbs to y 1.4, which gives LeftUp.
BlockDirection DirectionOf(float dx, float dy) {
    if (dx > 0.0f)
        return dy < 0.0f ? BlockDirection::RightDown
                         : (dy > 0.0f ? BlockDirection::RightUp : BlockDirection::Right);
    if (dx < 0.0f)
        return dy < 0.0f ? BlockDirection::LeftDown
                         : (dy > 0.0f ? BlockDirection::LeftUp : BlockDirection::Left);
    return dy < 0.0f ? BlockDirection::Down : (dy > 0.0f ? BlockDirection::Up : BlockDirection::Middle);
}

// Kinds of one family, by direction value (None counts as Middle).
using Family = std::array<PoolType, 10>;
// The order inside each row must follow the numeric values of BlockDirection, since BlockKindFor
// indexes with the cast value.
constexpr std::array<Family, 3> kFamilies{{
    {PoolType::Block_MiddleBlock, PoolType::Block_UpBlock, PoolType::Block_DownBlock,
     PoolType::Block_LeftBlock, PoolType::Block_RightBlock, PoolType::Block_LeftUpBlock,
     PoolType::Block_LeftDownBlock, PoolType::Block_RightDownBlock, PoolType::Block_RightUpBlock,
     PoolType::Block_MiddleBlock},
    {PoolType::Block_MiddleBlock2, PoolType::Block_UpBlock2, PoolType::Block_DownBlock2,
     PoolType::Block_LeftBlock2, PoolType::Block_RightBlock2, PoolType::Block_LeftUpBlock2,
     PoolType::Block_LeftDownBlock2, PoolType::Block_RightDownBlock2, PoolType::Block_RightUpBlock2,
     PoolType::Block_MiddleBlock2},
    {PoolType::Block_MiddleBlock3, PoolType::Block_UpBlock3, PoolType::Block_DownBlock3,
     PoolType::Block_LeftBlock3, PoolType::Block_RightBlock3, PoolType::Block_LeftUpBlock3,
     PoolType::Block_LeftDownBlock3, PoolType::Block_RightDownBlock3, PoolType::Block_RightUpBlock3,
     PoolType::Block_MiddleBlock3},
}};

// Themes 2 and 3 have families of their own; 4 and anything unknown look like theme 1.
size_t FamilyIndex(int effectType) {
    return effectType == 2 || effectType == 3 ? static_cast<size_t>(effectType - 1) : 0;
}

}  // namespace

// Five positions 0.7 apart, centred on 25.0. posXs is all zeros until this runs, so it has to come
// before placement or blocks would share x 0.
void BlockLogic::SetPoss() { posXs = {23.6f, 24.3f, 25.0f, 25.7f, 26.4f}; }

void BlockLogic::SetDifficultyModel(DifficultyModel model, GameModel gameModel) {
    m_DifficultyModel = model;
    m_GameModel = gameModel;
    platform::Logf(platform::LogLevel::Info, "blocks", "game model {}", static_cast<int>(gameModel));
}

PoolType BlockLogic::BlockKindFor(int effectType, BlockDirection direction) {
    auto d = static_cast<size_t>(direction);
    if (d >= 10) d = 0;
    return kFamilies[FamilyIndex(effectType)][d];
}

PoolType BlockLogic::LongKindFor(int effectType) {
    constexpr std::array<PoolType, 3> kLong{PoolType::LongBTBlock_Long, PoolType::LongBTBlock_Long2,
                                            PoolType::LongBTBlock_Long3};
    return kLong[FamilyIndex(effectType)];
}

void BlockLogic::WarmPools(int effectType) {
    std::vector<IPool*> taken;
    auto fill = [&taken](PoolType type, int32_t count) {
        const auto& pools = PoolMgr::Instance()->poolsDic;
        auto it = pools.find(type);
        const int32_t have = it == pools.end() ? 0 : it->second.allCreate;
        if (have >= count) return;
        taken.clear();
        // Taking more than are idle makes the rest; all go straight back.
        const int32_t idle = it == pools.end() ? 0 : static_cast<int32_t>(it->second.poolsQue.size());
        // The blocks are held in taken until the loop ends, because handing one back early would
        // let the next Get return it again. With 20 made, 5 idle and 32 wanted, it takes 17: the 5
        // idle ones and 12 new.
        for (int32_t i = 0; i < idle + count - have; ++i) {
            if (IPool* pool = PoolMgr::Get(type)) taken.push_back(pool);
        }
        for (IPool* pool : taken) {
            if (auto* block = dynamic_cast<BlockBase*>(pool)) block->SetUpMaterial();
            PoolMgr::Reset(pool);
        }
    };
    const Family& family = kFamilies[FamilyIndex(effectType)];
    // Starts at 1 because slots 0 and 9 hold the same Middle kind, so each of the nine kinds is
    // filled once.
    for (size_t d = 1; d < family.size(); ++d) fill(family[d], kWarmBlocks);
    fill(LongKindFor(effectType), kWarmPieces);
    PlayerLogic::WarmEffects(effectType);
}

// x must be a value taken unchanged from posXs, since the match is exact. The fallback 0 is an
// edge lane, so a bounce from it draws a random lane.
int BlockLogic::GetIndexByPos(float x) const {
    for (int i = 0; i < kLanes; ++i) {
        if (posXs[static_cast<size_t>(i)] == x) return i;
    }
    platform::Log(platform::LogLevel::Error, "blocks", " 传入值错误  ");
    return 0;
}

int BlockLogic::GetYIndexByPos(float y) const {
    for (int i = 0; i < kLanes; ++i) {
        if (heightArr[static_cast<size_t>(i)] == y) return i;
    }
    return 0;
}

namespace {

// The bouncing walk over one axis.
float Bounce(const std::array<float, 5>& values, int& sign, int index, int step) {
    // At an edge, or with -1 for no previous place, the walk draws a lane and flips its direction
    // for later steps. sign is the caller's xSign or ySign, so each axis turns on its own.
    if (index == -1 || index == 0 || index == kLanes - 1) {
        sign = -sign;
        return values[static_cast<size_t>(platform::RandomRange(0, kLanes))];
    }
    // From index 1 with sign -1 and step 2 this gives -1, as % keeps the sign, and is clamped to
    // 0. From index 3 with sign +1 and step 2 it gives 5 % 5 = 0, the first lane.
    int k = (index + sign * step) % kLanes;
    if (k < 0) k = 0;
    return values[static_cast<size_t>(k)];
}

float Fixed(const std::array<float, 5>& values, int index, int step) {
    if (index == -1) return values[static_cast<size_t>(platform::RandomRange(0, kLanes))];
    return values[static_cast<size_t>((index + step) % kLanes)];
}

}  // namespace

float BlockLogic::GetOffsetX(int index, int step) { return Bounce(posXs, xSign, index, step); }
float BlockLogic::GetOffsetY(int index, int step) { return Bounce(heightArr, ySign, index, step); }
float BlockLogic::GetOffsetX1(int index, int step) { return Fixed(posXs, index, step); }
float BlockLogic::GetOffsetY1(int index, int step) { return Fixed(heightArr, index, step); }

std::pair<float, float> BlockLogic::SetBlockPos() {
    const int32_t length = currentIndex >= 0 && currentIndex < static_cast<int32_t>(mains.size())
                               ? mains[static_cast<size_t>(currentIndex)].blockLength
                               : 0;
    // Without a previous block there is nothing to step from, and an index outside the chart has
    // length 0, so both cases end in the random placement.
    const Walk walk = lastBlock ? WalkFor(length, Pattern(internalValue)) : Walk::Other;
    if (walk == Walk::Other) {
        // The lane is drawn before the height.
        const float x = GetOffsetX(-1, 1);
        const float y = GetOffsetY(-1, 1);
        return {x, y};
    }
    const float xp = lastBlock->StartPos;
    const float yp = lastBlock->StartPosY;
    const int i = GetIndexByPos(xp);
    const int j = GetYIndexByPos(yp);
    switch (walk) {
        case Walk::Same:
            return {xp, yp};
        case Walk::Fixed1:
        case Walk::Fixed2: {
            const int step = walk == Walk::Fixed1 ? 1 : 2;
            const float x = GetOffsetX1(i, step);
            // Both axes take the same step: Fixed2 from lane 3 and height index 1 goes to lane 0
            // and height index 3, which is x 23.6, y 2.2.
            return {x, GetOffsetY1(j, step)};
        }
        default: {
            const int step = walk == Walk::Bounce2 ? 2 : 1;
            const float x = GetOffsetX(i, step);
            return {x, GetOffsetY(j, step)};
        }
    }
}

// Repeats the step SetBlockPos would take from (x, y) for an entry of length D and turns it into
// an arrow, so the block at (x, y) points to where the next one goes.
BlockDirection BlockLogic::GetNextBlockDiretion(int32_t D, float x, float y) {
    const Walk walk = WalkFor(D, Pattern(internalValue));
    const int i = GetIndexByPos(x);
    const int j = GetYIndexByPos(y);
    float px = x;
    float py = y;
    switch (walk) {
        case Walk::Other:
            return BlockDirection::Middle;
        case Walk::Same:
            break;
        case Walk::Fixed1:
        case Walk::Fixed2: {
            const int step = walk == Walk::Fixed1 ? 1 : 2;
            px = GetOffsetX1(i, step);
            py = GetOffsetY1(j, step);
            break;
        }
        default: {
            // Guarded: from an edge the next place is random, so there is nothing to point at.
            if (i == 0 || i == kLanes - 1 || j == 0 || j == kLanes - 1) return BlockDirection::Middle;
            // Away from the edges Bounce neither draws nor flips a sign, so this look-ahead leaves
            // the walk as it was for the real placement.
            const int step = walk == Walk::Bounce2 ? 2 : 1;
            px = GetOffsetX(i, step);
            py = GetOffsetY(j, step);
            break;
        }
    }
    return DirectionOf(px - x, py - y);
}

BlockBase* BlockLogic::ColorBlock(float x, float y) {
    const auto count = static_cast<int32_t>(mains.size());
    int32_t D = 0;
    // D is the length of the next C1 entry, because an entry's own length decides the step that
    // leads to it. If no C1 entry follows, the entry right after this one is used; on the final
    // entry D stays 0, which gives Middle.
    if (currentIndex + 1 < count) {
        int32_t look = currentIndex + 1;
        for (int32_t k = currentIndex + 1; k < count; ++k) {
            if (mains[static_cast<size_t>(k)].effectType == ChapterEffectType::C1) {
                look = k;
                break;
            }
        }
        D = mains[static_cast<size_t>(look)].blockLength;
    }
    nextBlockDirection =
        LongToBlcokCount(currentIndex) > 1 ? BlockDirection::Middle : GetNextBlockDiretion(D, x, y);
    return PoolMgr::GetAs<BlockBase>(BlockKindFor(EffectType(), nextBlockDirection));
}

BlockBase* BlockLogic::ColorLongBlock() { return PoolMgr::GetAs<BlockBase>(LongKindFor(EffectType())); }

bool BlockLogic::ISLastBlock() const {
    // A tutorial run can end before its chart does, once enough blocks have been spawned.
    if (IsTutorialRun() && createBlockCount >= NoviceGuide::Instance()->BlockCount) return true;
    return currentIndex >= lastClIndex_;
}
