// Object pools: reuse order, double returns, kinds without a class.

#include <gtest/gtest.h>

#include <vector>

#include "frame/PoolMgr.h"
#include "tests/support/TestSupport.h"

namespace {

// A minimal pooled object that records what the pool does to it: whether it is active, how often
// it was reset and how many were built.
class FakeEntity : public IPool {
  public:
    explicit FakeEntity(PoolType type) : type_(type) { ++made; }
    void SetIsActive(bool active) override { active_ = active; }
    bool IsActive() const override { return active_; }
    PoolType poolType() const override { return type_; }
    void Reset() override { ++resets; }
    void Dispone() override {}
    void SetIndex(int32_t index) override { index_ = index; }
    int32_t Index() const override { return index_; }

    int resets = 0;
    // Shared by all instances, so it counts constructions across both kinds. SetUp sets it back to
    // zero for each test.
    inline static int made = 0;

  private:
    PoolType type_;
    bool active_ = false;
    int32_t index_ = 0;
};

// Registers FakeEntity for two kinds only, which leaves the others free for testing a kind without
// a class.
class Pooling : public ::testing::Test {
  protected:
    void SetUp() override {
        PoolMgr::ResetInstance();
        for (PoolType type : {PoolType::Block_Blue, PoolType::Gold}) {
            // The type is captured by value because the factory is called long after this loop
            // variable is gone.
            PoolMgr::RegisterFactory(type, [type] { return std::make_unique<FakeEntity>(type); });
        }
        FakeEntity::made = 0;
    }
    void TearDown() override {
        // Factories are registered through static calls, apart from the instance's pools, so they
        // are cleared one by one here. Otherwise later tests could be handed FakeEntity objects.
        PoolMgr::RegisterFactory(PoolType::Block_Blue, nullptr);
        PoolMgr::RegisterFactory(PoolType::Gold, nullptr);
        PoolMgr::ResetInstance();
    }
    static Pools& PoolOf(PoolType type) { return PoolMgr::Instance()->poolsDic[type]; }
};

TEST_F(Pooling, OldestIdleObjectComesBackFirst) {
    IPool* a = PoolMgr::Get(PoolType::Block_Blue);
    IPool* b = PoolMgr::Get(PoolType::Block_Blue);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->IsActive());
    PoolMgr::Reset(a);
    PoolMgr::Reset(b);
    EXPECT_FALSE(a->IsActive());
    // Idle objects form a queue, not a stack: a was returned first and so comes back first, where
    // a stack would give b. Both requests are met from idle objects, so the creation count stays
    // at 2.
    EXPECT_EQ(PoolMgr::Get(PoolType::Block_Blue), a);
    EXPECT_EQ(PoolMgr::Get(PoolType::Block_Blue), b);
    EXPECT_EQ(PoolOf(PoolType::Block_Blue).allCreate, 2);
    EXPECT_EQ(FakeEntity::made, 2);
}

TEST_F(Pooling, ReturningTwiceQueuesOnce) {
    auto* a = PoolMgr::GetAs<FakeEntity>(PoolType::Block_Blue);
    ASSERT_NE(a, nullptr);
    PoolMgr::Reset(a);
    PoolMgr::Reset(a);
    // The second return must neither queue nor reset the object again. Queued twice, it would be
    // handed to two users at once.
    EXPECT_EQ(PoolOf(PoolType::Block_Blue).poolsQue.size(), 1u);
    EXPECT_EQ(a->resets, 1);
    EXPECT_EQ(PoolMgr::Get(PoolType::Block_Blue), a);
    // With the queue empty again a new object is made rather than the same one twice.
    IPool* next = PoolMgr::Get(PoolType::Block_Blue);
    EXPECT_NE(next, a);
    EXPECT_EQ(PoolOf(PoolType::Block_Blue).allCreate, 2);
}

TEST_F(Pooling, KindsArePooledApart) {
    IPool* block = PoolMgr::Get(PoolType::Block_Blue);
    PoolMgr::Reset(block);
    IPool* coin = PoolMgr::Get(PoolType::Gold);
    // The idle block is not offered for a Gold request; it stays in its own queue while a new coin
    // is made.
    EXPECT_NE(coin, block);
    EXPECT_EQ(coin->poolType(), PoolType::Gold);
    EXPECT_EQ(PoolOf(PoolType::Block_Blue).poolsQue.size(), 1u);
}

TEST_F(Pooling, KindWithoutClassGivesNullAndLogs) {
    testing_support::LogCapture log;
    // SetUp registers no factory for this kind, so callers must expect null. The log names the
    // kind that is missing.
    EXPECT_EQ(PoolMgr::Get(PoolType::LongBTBlock_Long4), nullptr);
    EXPECT_EQ(log.Errors(), 1u);
    EXPECT_TRUE(log.Contains("LongBTBlock_Long4"));
}

TEST_F(Pooling, ObjectsNotFromAPoolAreIgnored) {
    // This object lives on the stack. A pool that accepted it would later hand out a pointer to
    // something it does not own and that is already destroyed.
    FakeEntity stranger(PoolType::Gold);
    stranger.SetIsActive(true);
    PoolMgr::Reset(&stranger);  // Gold has no pool yet
    EXPECT_TRUE(stranger.IsActive());
    // Makes one real Gold object and returns it at once, so the pool now exists with exactly one
    // idle entry. The count below must still be 1 after the stranger is offered.
    PoolMgr::Reset(PoolMgr::Get(PoolType::Gold));
    PoolMgr::Reset(&stranger);  // a pool now, but it did not make this one
    EXPECT_TRUE(stranger.IsActive());
    EXPECT_EQ(PoolOf(PoolType::Gold).poolsQue.size(), 1u);
    PoolMgr::Reset(nullptr);
}

TEST_F(Pooling, ABurstOfNewObjectsGrowsTheIdleRingGeometrically) {
    // A long piece of thousands of parts makes them all in one frame.
    constexpr int kBurst = 5000;
    std::vector<IPool*> made;
    size_t capacity = PoolOf(PoolType::Block_Blue).poolsQue.capacity();
    int regrown = 0;
    for (int i = 0; i < kBurst; ++i) {
        made.push_back(PoolMgr::Get(PoolType::Block_Blue));
        const size_t now = PoolOf(PoolType::Block_Blue).poolsQue.capacity();
        // Room is kept for every object made, even while none is idle, so returning objects never
        // has to allocate.
        ASSERT_GE(now, made.size());
        if (now != capacity) ++regrown;
        capacity = now;
    }
    // Doubling from empty passes through 1, 2, 4 and so on up to 8192, which is 14 steps. Growing
    // by one each time would take up to 5000 and copy the ring at each step.
    EXPECT_LE(regrown, 14) << "log2(5000) is 12.3";
    // All of them back at once fits what is there.
    for (IPool* pool : made) PoolMgr::Reset(pool);
    EXPECT_EQ(PoolOf(PoolType::Block_Blue).poolsQue.size(), made.size());
    // An unchanged capacity shows that returning all 5000 did not grow the ring.
    EXPECT_EQ(PoolOf(PoolType::Block_Blue).poolsQue.capacity(), capacity);
}

// Pins the numeric values, with the jump from 70 to 1000, and requires a name for each value from
// 1 to 70. A value with no enumerator, such as 71, gives an empty name.
TEST(PoolTypes, ValuesAndNames) {
    EXPECT_EQ(static_cast<int32_t>(PoolType::None), 0);
    EXPECT_EQ(static_cast<int32_t>(PoolType::Block_Blue), 1);
    EXPECT_EQ(static_cast<int32_t>(PoolType::Block_Key), 11);
    EXPECT_EQ(static_cast<int32_t>(PoolType::LongBlock_Blue), 44);
    EXPECT_EQ(static_cast<int32_t>(PoolType::LongBTBlock_Long4), 58);
    EXPECT_EQ(static_cast<int32_t>(PoolType::Gold), 63);
    EXPECT_EQ(static_cast<int32_t>(PoolType::UIGold), 64);
    EXPECT_EQ(static_cast<int32_t>(PoolType::Bullet), 66);
    EXPECT_EQ(static_cast<int32_t>(PoolType::LBX), 69);
    EXPECT_EQ(static_cast<int32_t>(PoolType::LX), 70);
    EXPECT_EQ(static_cast<int32_t>(PoolType::Unit), 1000);
    EXPECT_EQ(static_cast<int32_t>(PoolType::Max), 1001);
    EXPECT_EQ(PoolTypeName(PoolType::LongBlock_YellowTrilateral), "LongBlock_YellowTrilateral");
    EXPECT_EQ(PoolTypeName(static_cast<PoolType>(71)), "");
    for (int32_t v = 1; v <= 70; ++v) {
        EXPECT_FALSE(PoolTypeName(static_cast<PoolType>(v)).empty()) << v;
    }
}

TEST(PoolQueue, KeepsOldestFirstAcrossWrapsAndGrowth) {
    // Fake objects: only their addresses are queued.
    std::vector<int> slots(40);
    // The addresses are compared but never dereferenced as IPool. The vector must not be resized,
    // as that would move the slots; 40 is ample for the 18 pushed.
    auto obj = [&](int i) { return reinterpret_cast<IPool*>(&slots[i]); };
    PoolQueue queue;
    queue.reserve(4);
    int next = 0;
    int expected = 0;
    // Interleave pushes and pops so the head wraps, then push past the capacity.
    for (int round = 0; round < 6; ++round) {
        // Each round adds three and removes two, so the queue gains one per round. With 4 slots
        // reserved, round three needs 5 at once and forces growth if no more were allocated.
        for (int i = 0; i < 3; ++i) queue.push_back(obj(next++));
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(queue.front(), obj(expected++));
            queue.pop_front();
        }
    }
    EXPECT_EQ(queue.size(), 6u);
    while (!queue.empty()) {
        ASSERT_EQ(queue.front(), obj(expected++));
        queue.pop_front();
    }
    // 18 were pushed, 12 popped in the rounds and the last 6 here. Equal counters mean that none
    // was lost or repeated.
    EXPECT_EQ(expected, next);
}

}  // namespace
