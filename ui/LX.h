#pragma once
// A shooting star of the menu background: flies along (−1, −1) once started, then waits at
// its start position.

#include <glm/vec2.hpp>

#include <string_view>

#include "player/Entity_UI.h"

class LX : public Entity_UI {
  public:
    PoolType poolType() const override { return PoolType::LX; }
    std::string_view visualPath() const override { return "Prefabs/UI/MoveUI/liuxing"; }
    Entity_Type entity_Type() const override { return Entity_Type::LX; }

    float moveSpeed = 1000.0f;
    glm::vec2 startPos{0.0f};
    bool play = false;

    // Flies by `seconds` while playing.
    void Move(float seconds);
    // Back to the start position, stopped.
    void Restart();
    void SetVisible(bool on);
};
