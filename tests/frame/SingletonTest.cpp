/*
 * Checks that a singleton is built on first use, and that a reset retires the old object and lets
 * the next read build a new one.
 */
#include "frame/Singleton.h"

#include <gtest/gtest.h>

namespace {

struct Counter : Utils::Singleton<Counter> {
    // Static, so it counts across instances and a reset does not clear it.
    inline static int constructed = 0;
    int value = 0;
    Counter() { ++constructed; }
};

TEST(Singleton, CreatedOnFirstReadAndFreshAfterReset) {
    Counter::ResetInstance();
    Counter::constructed = 0;
    EXPECT_FALSE(Counter::HasInstance());
    Counter* first = Counter::Instance();
    first->value = 7;
    EXPECT_EQ(Counter::Instance(), first);
    EXPECT_EQ(Counter::constructed, 1);

    // The count is shared, so only its growth is compared.
    const size_t retiredBefore = Utils::RetiredObjects::Count();
    Counter::ResetInstance();
    Counter* second = Counter::Instance();
    EXPECT_EQ(second->value, 0);
    EXPECT_EQ(Counter::constructed, 2);
    // The replaced object stays alive for callbacks still bound to it.
    EXPECT_EQ(Utils::RetiredObjects::Count(), retiredBefore + 1);
    EXPECT_EQ(first->value, 7);
}

}  // namespace
