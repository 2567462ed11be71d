#include "frame/PoolMgr.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace {
constexpr std::string_view kTag = "PoolMgr";
}

IPool* Pools::Adopt(std::unique_ptr<IPool> pool) {
    IPool* raw = pool.get();
    objects.push_back(std::move(pool));
    created.insert(raw);
    ++allCreate;
    // Every object the pool owns can be idle at once; the queue never grows in play. It grows
    // twofold, so a burst of new objects (a long piece of thousands) copies it only a few times.
    const auto owned = static_cast<size_t>(allCreate);
    if (owned > poolsQue.capacity()) poolsQue.reserve(std::max(owned, poolsQue.capacity() * 2));
    return raw;
}

std::unordered_map<PoolType, PoolMgr::Factory>& PoolMgr::Factories() {
    // Built on first use, so a registration made during another file's static initialisation
    // already finds the map constructed.
    static std::unordered_map<PoolType, Factory> factories;
    return factories;
}

void PoolMgr::RegisterFactory(PoolType type, Factory factory) {
    if (!factory) {
        Factories().erase(type);
        return;
    }
    Factories()[type] = std::move(factory);
}

bool PoolMgr::HasFactory(PoolType type) { return Factories().count(type) != 0; }

IPool* PoolMgr::Get(PoolType _type) {
    // Creates an empty pool entry for a kind asked for the first time, even if no factory turns up
    // below.
    Pools& pools = Instance()->poolsDic[_type];
    IPool* pool = nullptr;
    if (!pools.poolsQue.empty()) {
        pool = pools.poolsQue.front();
        pools.poolsQue.pop_front();
    } else {
        auto factory = Factories().find(_type);
        if (factory == Factories().end()) {
            platform::Logf(platform::LogLevel::Error, kTag, "no class registered for pool kind {} ({})",
                           PoolTypeName(_type), static_cast<int32_t>(_type));
            return nullptr;
        }
        std::unique_ptr<IPool> made = factory->second();
        if (!made) {
            platform::Logf(platform::LogLevel::Error, kTag, "factory of pool kind {} made nothing",
                           PoolTypeName(_type));
            return nullptr;
        }
        pool = pools.Adopt(std::move(made));
    }
    pool->SetIsActive(true);
    return pool;
}

void PoolMgr::Reset(IPool* pool) {
    if (pool == nullptr) return;
    auto& dic = Instance()->poolsDic;
    // The lookup uses the kind the object itself reports, so a factory must build objects
    // reporting the kind it is registered under; otherwise they are refused here.
    auto found = dic.find(pool->poolType());
    if (found == dic.end()) return;
    Pools& pools = found->second;
    if (!pools.Owns(pool)) {
        // Queuing a foreign object would hand out something this pool does not keep alive.
        platform::Logf(platform::LogLevel::Warning, kTag,
                       "object of kind {} was not made by its pool; not taken back",
                       PoolTypeName(pool->poolType()));
        return;
    }
    // A second return stops here; queued twice, one object could be handed to two callers.
    if (!pool->IsActive()) return;
    pool->SetIsActive(false);
    pool->Reset();
    pools.poolsQue.push_back(pool);
}
