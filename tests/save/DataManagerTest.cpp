/*
 * Checks the values that DataManager keeps directly in the key-value store: the stars of a song as
 * one text of three parts joined by underscores, and two key counters held between 0 and 3. The
 * table cases plant or delete the stored value themselves, so no case depends on the one before
 * it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/store/KeyValueStore.h"
#include "save/DataManager.h"
#include "tests/save/SaveFixture.h"

namespace {

class DataManagerTest : public save_test::SaveTest {};

struct StarCase {
    std::optional<std::string> stored;  // none: no key
    int gameModel;
    int expected;
};

TEST_F(DataManagerTest, GetSongStarReadsThePartOfTheMode) {
    // Modes count from 1, so "1_3_0" gives 3 for mode 2. "1_3" gives 0 for the same mode although
    // its second part is there, because all three parts are required.
    const StarCase cases[] = {
        {"1_3_0", 2, 3}, {"1_3_0", 1, 1}, {"1_3_0", 3, 0}, {"1_3", 2, 0},   {std::nullopt, 1, 0},
        {"", 1, 0},      {"1_x_2", 2, 0}, {"1_3_0", 4, 0}, {"1_3_0", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("<absent>") + " mode " + std::to_string(c.gameModel));
        platform::Prefs().DeleteKey("5_star");
        if (c.stored) platform::Prefs().SetString("5_star", *c.stored);
        EXPECT_EQ(DataManager::getSongStar(5, c.gameModel), c.expected);
    }
}

struct SetStarCase {
    std::optional<std::string> stored;
    int star;
    int gameModel;
    std::optional<std::string> expected;
};

TEST_F(DataManagerTest, SetSongStarReplacesOnePart) {
    // An absent key starts as three zeros, so 2 stars in mode 2 give "0_2_0". Mode 5 has no part
    // and changes nothing.
    const SetStarCase cases[] = {
        {std::nullopt, 2, 2, "0_2_0"},
        {"1_3_0", 2, 3, "1_3_2"},
        {"1_3", 2, 1, "1_3"},  // too few parts: untouched
        {"1_3_0", 2, 5, "1_3_0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("<absent>"));
        platform::Prefs().DeleteKey("7_star");
        if (c.stored) platform::Prefs().SetString("7_star", *c.stored);
        DataManager::setSongStar(7, c.star, c.gameModel);
        // The expected text is dereferenced without a check, so each case must supply one.
        EXPECT_EQ(platform::Prefs().GetString("7_star"), *c.expected);
    }
}

struct KeyCase {
    int start;
    int add;
    int expected;
};

TEST_F(DataManagerTest, KeyCountersStayWithinZeroToThree) {
    // The sum is clamped, not refused: 2 + 5 stops at 3 and 2 - 9 stops at 0.
    const KeyCase cases[] = {{2, 5, 3}, {2, -9, 0}, {0, 1, 1}, {3, 0, 3}, {1, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.add));
        platform::Prefs().SetInt("getKeys", c.start);
        platform::Prefs().SetInt("chestKey", c.start);
        DataManager::addHasKeys(c.add);
        DataManager::AddChestKey(c.add);
        EXPECT_EQ(platform::Prefs().GetInt("getKeys"), c.expected);
        EXPECT_EQ(DataManager::getHasKeys(), c.expected);
        EXPECT_EQ(DataManager::GetChestKey(), c.expected);
    }
}

TEST_F(DataManagerTest, KeyCountersSurviveARestart) {
    DataManager::addHasKeys(2);
    ReopenPrefs();
    EXPECT_EQ(DataManager::getHasKeys(), 2);
    EXPECT_EQ(DataManager::GetChestKey(), 0);
}

}  // namespace
