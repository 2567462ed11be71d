/*
 * Derives both the enumeration and its name lookup from one macro list, so a kind added to the
 * list gets its value and its text together. Position in the list determines the number, and
 * compile-time checks pin every tenth value against accidental shifts.
 */
#pragma once
// The kinds of pooled objects. A kind's name is the class name of the entity it holds.

#include <cstdint>
#include <string_view>

// Kinds 1 to 70, in value order.
#define CADENCE_POOL_TYPES(X)     \
    X(Block_Blue)                 \
    X(Block_Green)                \
    X(Block_Pink)                 \
    X(Block_Red)                  \
    X(Block_BlueTrilateral)       \
    X(Block_GreenTrilateral)      \
    X(Block_YellowTrilateral)     \
    X(Block_BlueSquare)           \
    X(Block_GreenSquare)          \
    X(Block_YellowSquare)         \
    X(Block_Key)                  \
    X(Block_BTBlock)              \
    X(Block_RightUpBlock)         \
    X(Block_RightDownBlock)       \
    X(Block_LeftUpBlock)          \
    X(Block_LeftDownBlock)        \
    X(Block_MiddleBlock)          \
    X(Block_LeftBlock)            \
    X(Block_RightBlock)           \
    X(Block_DownBlock)            \
    X(Block_UpBlock)              \
    X(Block_RightUpBlock2)        \
    X(Block_RightDownBlock2)      \
    X(Block_LeftUpBlock2)         \
    X(Block_LeftDownBlock2)       \
    X(Block_MiddleBlock2)         \
    X(Block_LeftBlock2)           \
    X(Block_RightBlock2)          \
    X(Block_DownBlock2)           \
    X(Block_UpBlock2)             \
    X(Block_RightUpBlock3)        \
    X(Block_RightDownBlock3)      \
    X(Block_LeftUpBlock3)         \
    X(Block_LeftDownBlock3)       \
    X(Block_MiddleBlock3)         \
    X(Block_LeftBlock3)           \
    X(Block_RightBlock3)          \
    X(Block_DownBlock3)           \
    X(Block_UpBlock3)             \
    X(Block_Fruit1)               \
    X(Block_Fruit2)               \
    X(Block_Fruit3)               \
    X(Block_Fruit4)               \
    X(LongBlock_Blue)             \
    X(LongBlock_Green)            \
    X(LongBlock_Pink)             \
    X(LongBlock_Red)              \
    X(LongBlock_BlueTrilateral)   \
    X(LongBlock_GreenTrilateral)  \
    X(LongBlock_YellowTrilateral) \
    X(LongBlock_BlueSquare)       \
    X(LongBlock_GreenSquare)      \
    X(LongBlock_YellowSquare)     \
    X(LongBTBlock)                \
    X(LongBTBlock_Long)           \
    X(LongBTBlock_Long2)          \
    X(LongBTBlock_Long3)          \
    X(LongBTBlock_Long4)          \
    X(LongBlock_Fruit1)           \
    X(LongBlock_Fruit2)           \
    X(LongBlock_Fruit3)           \
    X(LongBlock_Fruit4)           \
    X(Gold)                       \
    X(UIGold)                     \
    X(Bomb)                       \
    X(Bullet)                     \
    X(HumanSkeleton)              \
    X(Galaxy)                     \
    X(LBX)                        \
    X(LX)

enum class PoolType : int32_t {
    // The explicit 0 makes the first listed kind 1: Block_Blue is 1, Block_Green 2, and so on to
    // LX at 70.
    None = 0,
#define CADENCE_POOL_TYPE_MEMBER(name) name,
    // Every expansion ends in a comma, so the list runs straight on into Unit.
    CADENCE_POOL_TYPES(CADENCE_POOL_TYPE_MEMBER)
#undef CADENCE_POOL_TYPE_MEMBER
        Unit = 1000,
    // This is an upper bound, not a count of kinds: 71 to 999 have no member. New kinds can be
    // appended after LX, starting at 71, without moving Unit or Max.
    Max = 1001,
};

// A kind inserted after Block_Key (11) would push Block_DownBlock from 20 to 21 and stop the
// build. Swapping two kinds between checkpoints, such as 12 and 13, passes unnoticed, so the order
// there needs care by hand.
static_assert(static_cast<int32_t>(PoolType::Block_YellowSquare) == 10);
static_assert(static_cast<int32_t>(PoolType::Block_DownBlock) == 20);
static_assert(static_cast<int32_t>(PoolType::Block_UpBlock2) == 30);
static_assert(static_cast<int32_t>(PoolType::Block_Fruit1) == 40);
static_assert(static_cast<int32_t>(PoolType::LongBlock_YellowTrilateral) == 50);
static_assert(static_cast<int32_t>(PoolType::LongBlock_Fruit2) == 60);
static_assert(static_cast<int32_t>(PoolType::LX) == 70);

// The member's name ("Block_Blue"); empty for a value that is not a member.
constexpr std::string_view PoolTypeName(PoolType type) {
    // Without a default case, compilers that check switches over enumerations can report a member
    // left out here.
    switch (type) {
        case PoolType::None:
            return "None";
// The # operator turns the member's name into a string literal, which lives for the whole run, so
// the returned view never dangles.
#define CADENCE_POOL_TYPE_NAME(name) \
    case PoolType::name:             \
        return #name;
            CADENCE_POOL_TYPES(CADENCE_POOL_TYPE_NAME)
#undef CADENCE_POOL_TYPE_NAME
        case PoolType::Unit:
            return "Unit";
        case PoolType::Max:
            return "Max";
    }
    // Reached by a number cast to the type without being a member, such as 500. PoolMgr logs the
    // number beside the name when no class is registered, which keeps such a kind identifiable.
    return {};
}
