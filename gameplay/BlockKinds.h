#pragma once
// The block kinds the stream asks the pools for: one class per kind, named as its PoolType,
// adding only its pool kind and the template it looks like. Three families (one per song
// theme) of nine arrow directions, and a long-block piece per family that reuses the
// family's middle block.

#include <string_view>

#include "gameplay/Block.h"
#include "gameplay/LongBlock.h"

// X(base class, kind, template path)
#define CADENCE_BLOCK_KINDS(X)                                               \
    X(Block, Block_RightUpBlock, "Prefabs/Blocks/BT_Target_009RightUp")      \
    X(Block, Block_RightDownBlock, "Prefabs/Blocks/BT_Target_009RightDown")  \
    X(Block, Block_LeftUpBlock, "Prefabs/Blocks/BT_Target_009LeftUp")        \
    X(Block, Block_LeftDownBlock, "Prefabs/Blocks/BT_Target_009LeftDown")    \
    X(Block, Block_MiddleBlock, "Prefabs/Blocks/BT_Target_009Cube")          \
    X(Block, Block_LeftBlock, "Prefabs/Blocks/BT_Target_009Left")            \
    X(Block, Block_RightBlock, "Prefabs/Blocks/BT_Target_009Right")          \
    X(Block, Block_DownBlock, "Prefabs/Blocks/BT_Target_009Down")            \
    X(Block, Block_UpBlock, "Prefabs/Blocks/BT_Target_009Up")                \
    X(Block, Block_RightUpBlock2, "Prefabs/Blocks/BT_Target_007RightUp")     \
    X(Block, Block_RightDownBlock2, "Prefabs/Blocks/BT_Target_007RightDown") \
    X(Block, Block_LeftUpBlock2, "Prefabs/Blocks/BT_Target_007LeftUp")       \
    X(Block, Block_LeftDownBlock2, "Prefabs/Blocks/BT_Target_007LeftDown")   \
    X(Block, Block_MiddleBlock2, "Prefabs/Blocks/BT_Target_007Cube")         \
    X(Block, Block_LeftBlock2, "Prefabs/Blocks/BT_Target_007Left")           \
    X(Block, Block_RightBlock2, "Prefabs/Blocks/BT_Target_007Right")         \
    X(Block, Block_DownBlock2, "Prefabs/Blocks/BT_Target_007Down")           \
    X(Block, Block_UpBlock2, "Prefabs/Blocks/BT_Target_007Up")               \
    X(Block, Block_RightUpBlock3, "Prefabs/Blocks/BT_Target_006RightUp")     \
    X(Block, Block_RightDownBlock3, "Prefabs/Blocks/BT_Target_006RightDown") \
    X(Block, Block_LeftUpBlock3, "Prefabs/Blocks/BT_Target_006LeftUp")       \
    X(Block, Block_LeftDownBlock3, "Prefabs/Blocks/BT_Target_006LeftDown")   \
    X(Block, Block_MiddleBlock3, "Prefabs/Blocks/BT_Target_006Cube")         \
    X(Block, Block_LeftBlock3, "Prefabs/Blocks/BT_Target_006Left")           \
    X(Block, Block_RightBlock3, "Prefabs/Blocks/BT_Target_006Right")         \
    X(Block, Block_DownBlock3, "Prefabs/Blocks/BT_Target_006Down")           \
    X(Block, Block_UpBlock3, "Prefabs/Blocks/BT_Target_006Up")               \
    X(LongBlock, LongBTBlock_Long, "Prefabs/Blocks/BT_Target_009Cube")       \
    X(LongBlock, LongBTBlock_Long2, "Prefabs/Blocks/BT_Target_007Cube")      \
    X(LongBlock, LongBTBlock_Long3, "Prefabs/Blocks/BT_Target_006Cube")      \
    /* end */

// Names pasted as class names cannot be parenthesised.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define CADENCE_DECLARE_BLOCK_KIND(Base, Kind, Path)                   \
    class Kind : public Base {                                         \
      public:                                                          \
        static constexpr std::string_view kPath = Path;                \
        PoolType poolType() const override { return PoolType::Kind; }  \
        std::string_view visualPath() const override { return kPath; } \
    };
// NOLINTEND(bugprone-macro-parentheses)
CADENCE_BLOCK_KINDS(CADENCE_DECLARE_BLOCK_KIND)
#undef CADENCE_DECLARE_BLOCK_KIND

// Gives every block kind a factory in the pools. Safe to call again.
void RegisterBlockKinds();
