#pragma once
// An ordinary block: one chart entry to be struck on its beat.

#include "gameplay/BlockBase.h"
#include "music/OneMp3.h"

class Block : public BlockBase {
  public:
    // Effect of the entry it came from; B1 blocks are camera cues, not targets.
    ChapterEffectType chapterType = ChapterEffectType::None;

    Entity_Type entity_Type() const override { return Entity_Type::Block; }
};
