#pragma once
// Base of everything that flies down the track or over the screen during a run: one visual
// instance made once from a template, a pool kind, and recycling through the pools.
//
// A virtual call cannot reach the derived class from a constructor, so an entity is built in
// two steps: construct, then CreateVisual(). MakeEntity<T>() and RegisterEntityKind<T>() do
// both, and are what the pools' factories use.

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "frame/PoolMgr.h"
#include "platform/scene/Node.h"

enum class Entity_Type : int32_t {
    Block = 0,
    LongBlock = 1,
    Gold = 2,
    UIGold = 3,
    LBX = 4,
    LX = 5,
    Bomb = 6,
    Bullet = 7,
    HumanSkeleton = 8,
};

class EntityBase : public IPool {
  public:
    EntityBase() = default;
    EntityBase(const EntityBase&) = delete;
    EntityBase& operator=(const EntityBase&) = delete;
    ~EntityBase() override = default;

    // ---- pool contract
    void SetIsActive(bool active) override { isActive_ = active; }
    bool IsActive() const override { return isActive_; }
    // Destroys the visual; the entity is unusable afterwards.
    void Dispone() override;
    void SetIndex(int32_t index) override { index_ = index; }
    int32_t Index() const override { return index_; }
    PoolType poolType() const override = 0;
    // Resource path of the template the visual is made from.
    virtual std::string_view visualPath() const = 0;
    virtual Entity_Type entity_Type() const = 0;
    // Parks the visual at (-5000, -5000, 0); it stays alive and visible.
    void Reset() override;

    // Instantiates the template at visualPath() under VisualParent(). A missing template
    // leaves an empty node, so the logic runs on and nothing half-made is drawn.
    void CreateVisual();

    // ---- transform of the visual
    glm::vec3 Pos() const;
    void SetPos(const glm::vec3& pos);
    void SetPosition(const glm::vec3& pos) { SetPos(pos); }
    // Null once the visual is gone.
    platform::Node* Trans() const { return _GamObj.Get(); }
    void SetName(std::string name);
    // Position -= dis.
    void MoveDis(const glm::vec3& dis);
    // True once the entity has passed the player (z at -1 or less).
    bool CheckDis() const;

    bool isMiss = false;  // passed the player and counted as a miss

  protected:
    // Where the visual lives: the run's world root. Screen-space entities override it.
    virtual platform::Node* VisualParent() const;

    // Checked: a torn-down world root takes the visual with it.
    platform::NodeHandle _GamObj;
    // Holds the visual when there is no world root to own it (before boot).
    std::shared_ptr<platform::Node> freeVisual_;

  private:
    bool isActive_ = false;
    int32_t index_ = 0;
};

// A new entity of class T with its visual made.
template <typename T>
std::unique_ptr<T> MakeEntity() {
    auto entity = std::make_unique<T>();
    entity->CreateVisual();
    return entity;
}

// Makes the pools hand out T for `type`.
template <typename T>
void RegisterEntityKind(PoolType type) {
    PoolMgr::RegisterFactory(type, [] { return std::unique_ptr<IPool>(MakeEntity<T>()); });
}
