#pragma once
// A floating shape of the menu background: turns 20 degrees a second and sinks.

#include <string_view>

#include "player/Entity_UI.h"

class LBX : public Entity_UI {
  public:
    PoolType poolType() const override { return PoolType::LBX; }
    std::string_view visualPath() const override { return "Prefabs/UI/MoveUI/lbx"; }
    Entity_Type entity_Type() const override { return Entity_Type::LBX; }

    float moveSpeed = 50.0f;  // units per second
    float speedFactor = 1.0f;
    float angle = 0.0f;  // degrees about the view axis

    // Turns and sinks by `seconds`.
    void Move(float seconds);
    void SetVisible(bool on);
};
