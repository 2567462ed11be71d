#pragma once
// A coin of the menu reward fly-in: bursts out, slows down, then rushes to the coin counter.

#include <glm/vec2.hpp>

#include <cstdint>
#include <string_view>

#include "player/Entity_UI.h"

class UIGold : public Entity_UI {
  public:
    enum class MoveState : int32_t { None = 0, First = 1, Sencond = 2, Third = 3 };

    PoolType poolType() const override { return PoolType::UIGold; }
    std::string_view visualPath() const override { return "Prefabs/UI/MoveUI/UIGold"; }
    Entity_Type entity_Type() const override { return Entity_Type::UIGold; }

    MoveState State = MoveState::None;
    float firstSpeed = 500.0f;  // screen units per second
    float aSpeed = 15000.0f;
    float thirdSpeed = 2500.0f;
    float alpha = 0.5f;
    glm::vec2 normal{0.0f};  // unit direction of travel
    glm::vec2 TargetPos{0.0f};
    int32_t flyIn = 0;  // the fly-in this coin belongs to

    // One step of `ms` milliseconds; only while the coin is out of its pool.
    void Update(float ms);
};
