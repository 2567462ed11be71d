#pragma once
// A coin of the bonus lane, pooled like the blocks.

#include <string_view>

#include "gameplay/EntityBase.h"

class Gold : public EntityBase {
  public:
    PoolType poolType() const override { return PoolType::Gold; }
    std::string_view visualPath() const override { return "Prefabs/Blocks/BT_TargetGold_001"; }
    Entity_Type entity_Type() const override { return Entity_Type::Gold; }

    // Turns the coin about its own y axis.
    void Rotate(float rotDis);
};
