#pragma once
// Typed object pools. Objects that come and go many times per run (blocks, coins) are handed
// out and taken back instead of being created and destroyed; idle ones are reused oldest first.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "frame/PoolQueue.h"
#include "frame/PoolType.h"
#include "frame/Singleton.h"

// Implemented by every pooled object.
class IPool {
  public:
    virtual ~IPool() = default;
    virtual void SetIsActive(bool active) = 0;
    // True while the object is handed out.
    virtual bool IsActive() const = 0;
    virtual PoolType poolType() const = 0;
    // Back to the idle state; entities park their scene object out of view.
    virtual void Reset() = 0;
    // Destroys the object's scene object.
    virtual void Dispone() = 0;
    virtual void SetIndex(int32_t index) = 0;
    // A slot for the owner's bookkeeping.
    virtual int32_t Index() const = 0;
};

// The pool of one kind. It owns every object it ever created; objects are parked, never freed
// before the process ends.
class Pools {
  public:
    PoolQueue poolsQue;  // idle objects, oldest first
    int32_t allCreate = 0;

    bool Owns(const IPool* pool) const { return created.count(pool) != 0; }
    IPool* Adopt(std::unique_ptr<IPool> pool);

  private:
    std::vector<std::unique_ptr<IPool>> objects;
    std::unordered_set<const IPool*> created;
};

class PoolMgr : public Utils::Singleton<PoolMgr> {
  public:
    using Factory = std::function<std::unique_ptr<IPool>()>;

    std::unordered_map<PoolType, Pools> poolsDic;

    // Makes `type` poolable: the factory builds one new object of the kind's class. A later
    // registration of the same kind replaces the earlier one.
    static void RegisterFactory(PoolType type, Factory factory);
    static bool HasFactory(PoolType type);

    // The oldest idle object of the kind, or a new one when none is idle; marked active.
    // Null (and an error logged) for a kind with no registered class.
    static IPool* Get(PoolType _type);
    template <typename T>
    static T* GetAs(PoolType _type) {
        return dynamic_cast<T*>(Get(_type));
    }
    // Takes an active object back: marks it idle, resets it and queues it. An idle object, or
    // one that no pool handed out, is ignored, so returning an object twice queues it once.
    static void Reset(IPool* pool);

  private:
    static std::unordered_map<PoolType, Factory>& Factories();
};
