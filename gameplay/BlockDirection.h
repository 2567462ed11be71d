#pragma once
// Where a block's arrow points: towards the place the next block is expected. Up is a
// larger height, Right a larger x.

#include <cstdint>

enum class BlockDirection : int32_t {
    None = 0,
    Up = 1,
    Down = 2,
    Left = 3,
    Right = 4,
    LeftUp = 5,
    LeftDown = 6,
    RightDown = 7,
    RightUp = 8,
    Middle = 9,
};
