#pragma once
// A piece of a long block: the trail laid behind a block whose entry lasts more than half a
// beat.

#include "gameplay/BlockBase.h"

enum class LongBlockParts : int32_t { Head = 0, Body = 1, End = 2 };

class LongBlock : public BlockBase {
  public:
    LongBlockParts part = LongBlockParts::Head;

    Entity_Type entity_Type() const override { return Entity_Type::LongBlock; }
};
