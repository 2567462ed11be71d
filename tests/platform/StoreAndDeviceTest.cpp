/*
 * Checks the key-value store on real files, then folder creation, random ranges and device
 * queries. The store tests work in a temporary folder and reopen or damage the database file to
 * see what a later Open makes of it. The random and memory tests change state shared by the whole
 * process: one seeds the generator, the other sets an override and takes it back before it ends.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "platform/core/Random.h"
#include "platform/device/Device.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Paths.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(KeyValueStore, KeepsStringsAndIntegersAcrossReopening) {
    testing_support::TempDir dir;
    auto file = dir.Path() / "prefs.sqlite";
    {
        // The inner block lets go of the first store before the file is opened again, so the
        // values below are read through a new one.
        auto store = platform::KeyValueStore::Open(file);
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->SetString("/json/userData.json", "{\"Gold\":5}"));
        EXPECT_TRUE(store->SetInt("2209_star", 3));
        // The key holds a quote and SQL text, which must be stored as plain data and found again
        // under the same spelling.
        EXPECT_TRUE(store->SetString("quote'; DROP TABLE kv; --", "safe"));
        EXPECT_TRUE(store->SetString("/json/userData.json", "{\"Gold\":6}"));  // replaces
    }
    auto store = platform::KeyValueStore::Open(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString("/json/userData.json"), "{\"Gold\":6}");
    EXPECT_EQ(store->GetInt("2209_star"), 3);
    EXPECT_EQ(store->GetString("quote'; DROP TABLE kv; --"), "safe");
    EXPECT_EQ(store->GetInt("missing", -1), -1);
    EXPECT_EQ(store->GetInt("/json/userData.json", -2), -2);  // text is not an integer
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_TRUE(store->DeleteKey("2209_star"));
    EXPECT_FALSE(store->HasKey("2209_star"));
}

TEST(KeyValueStore, CorruptDatabaseIsMovedAsideAndReplaced) {
    testing_support::TempDir dir;
    auto file = dir.Path() / "prefs.sqlite";
    // 5000 bytes of 'x' lack the SQLite header, so the file exists but is no database.
    std::ofstream(file) << std::string(5000, 'x');
    // The capture must be in place before Open, which is where the message is logged.
    testing_support::LogCapture capture;
    auto store = platform::KeyValueStore::Open(file);
    ASSERT_TRUE(store);
    EXPECT_TRUE(capture.Contains("moved aside"));
    EXPECT_TRUE(store->SetInt("getKeys", 2));
    EXPECT_EQ(store->GetInt("getKeys"), 2);
    int aside = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) ++aside;
    }
    EXPECT_EQ(aside, 1);
}

TEST(Paths, AFolderThatCannotBeMadeIsNamedInTheError) {
    testing_support::TempDir dir;
    std::ofstream(dir.Path() / "file") << "x";
    platform::Folders f = platform::DefaultFolders();
    // "file" is a regular file, so no folder can be made beneath it. This fails even for root,
    // where a test based on permissions would not.
    f.data = dir.Path() / "file" / "sub";
    std::string error;
    EXPECT_FALSE(platform::InitFolders(f, &error));
    EXPECT_NE(error.find((dir.Path() / "file" / "sub").string()), std::string::npos);
}

TEST(Random, IntegerUpperBoundIsExclusiveAndFloatBoundsInclusive) {
    platform::SeedRandom(1);
    // Gathers the distinct values: none may reach 3, and a size of 3 at the end shows that 0, 1
    // and 2 all came up in the 2000 draws.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = platform::RandomRange(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
        float f = platform::RandomRange(0.3f, 1.2f);
        ASSERT_GE(f, 0.3f);
        ASSERT_LE(f, 1.2f);
    }
    EXPECT_EQ(seen.size(), 3u);
    // An empty range gives its lower bound back.
    EXPECT_EQ(platform::RandomRange(5, 5), 5);
}

TEST(Device, LocaleNamesMapToTheGamesLanguageCodes) {
    struct Case {
        const char* locale;
        int code;
    };
    // An encoding suffix such as ".UTF-8" does not matter, a language without a region is
    // accepted, and for Chinese the region decides: CN gives 40, TW gives 6.
    for (const Case& c :
         {Case{"en_US.UTF-8", 10}, Case{"ja_JP", 22}, Case{"zh_CN.UTF-8", 40}, Case{"zh_TW", 6},
          Case{"ru_RU", 30}, Case{"pt_BR", 28}, Case{"fa_IR", 42}, Case{"ar", 1}}) {
        EXPECT_EQ(platform::LanguageCodeFromLocale(c.locale), c.code) << c.locale;
    }
    platform::OverrideSystemMemoryMb(2048);
    EXPECT_EQ(platform::SystemMemoryMb(), 2048);
    // nullopt removes the override, so the next call gives the machine's own figure and later
    // tests are not left with 2048.
    platform::OverrideSystemMemoryMb(std::nullopt);
    EXPECT_GT(platform::SystemMemoryMb(), 0);
}

}  // namespace
