// Localised texts: the column chosen by each language code, empty cells, missing rows, and
// the language taken from the profile or the device.

#include <gtest/gtest.h>

#include "config/LanguageMgr.h"
#include "platform/device/Device.h"
#include "platform/store/KeyValueStore.h"
#include "save/UserDataCtrl.h"
#include "tests/config/ResourceScope.h"

namespace {

// Gives each test an empty preference store and new language and profile singletons, with the
// texts read from the fixture tables.
class Localisation : public ::testing::Test {
  protected:
    void SetUp() override {
        auto store = platform::KeyValueStore::Open(scope.TempFolder() / "prefs.sqlite");
        ASSERT_NE(store, nullptr);
        // The store is installed before the singletons are reset, so whichever instance a test
        // creates first already sees the empty preferences.
        platform::SetPrefs(std::move(store));
        LanguageMgr::ResetInstance();
        UserDataCtrl::ResetInstance();
    }
    // Undoes everything global that a test may have changed. The singletons go before the store,
    // so neither is left holding data from preferences that are gone.
    void TearDown() override {
        platform::OverrideDeviceLanguage(std::nullopt);
        LanguageMgr::ResetInstance();
        UserDataCtrl::ResetInstance();
        platform::SetPrefs(nullptr);
    }
    // A new process on the same files.
    void Restart() {
        // The profile must be written before its instance is dropped, or changes still in memory
        // would be lost. The store and any device language override stay in place, as they would
        // for a second launch on the same device.
        UserDataCtrl::Instance()->WriteData();
        LanguageMgr::ResetInstance();
        UserDataCtrl::ResetInstance();
    }

    // Being a member, it is built before SetUp opens the store in its temp folder and destroyed
    // only after TearDown has let go of that store. The inner braces make a list with a single
    // resource root.
    config_test::ResourceScope scope{{config_test::TestData("config")}};
};

// The code is a plain integer so that the table can also hold values with no enumerator, such as
// -1 or 1000.
struct ColumnCase {
    int32_t country;
    const char* text;
};

TEST_F(Localisation, ColumnChosenByCountry) {
    const ColumnCase cases[] = {
        {1, "ar"},
        {6, "zh"},
        {10, "en"},
        {14, "fr"},
        {15, "de"},
        {18, "hu"},
        {20, "id"},
        {21, "it"},
        {22, "ja"},
        {23, "ko"},
        {27, "pl"},
        {28, "pt"},
        {29, "ro"},
        {30, "ru"},
        {34, "es"},
        {36, "th"},
        {37, "tr"},
        {38, "uk"},
        {39, "vi"},
        {40, "zh"},
        {100, "fa"},
        {101, "ms"},
        // Codes without a column of their own fall back to English.
        {0, "en"},
        {42, "en"},
        {2, "en"},
        {-1, "en"},
        {102, "en"},
        {1000, "en"},
    };
    LanguageMgr* mgr = LanguageMgr::Instance();
    for (const ColumnCase& c : cases) {
        // Sets the field directly, which leaves the profile alone. GetString has to consult it on
        // every call, since one manager serves all the cases. In the fixture table each music_main
        // cell holds its own column's code, so the returned text names the column that was read; 6
        // and 40 both give "zh".
        mgr->m_Country = static_cast<Country>(c.country);
        EXPECT_EQ(mgr->GetString(LanguageID::music_main), c.text) << "country " << c.country;
    }
}

TEST_F(Localisation, StartsInEnglish) {
    EXPECT_EQ(LanguageMgr::Instance()->m_Country, Country::English);
    EXPECT_EQ(LanguageMgr::Instance()->GetString(LanguageID::music_new), "New");
}

TEST_F(Localisation, EmptyCellGivesEmptyText) {
    LanguageMgr* mgr = LanguageMgr::Instance();
    mgr->m_Country = Country::German;
    testing_support::LogCapture log;
    // An empty cell counts as a valid answer: there is no fallback to the English "New" and
    // nothing is logged. Only an unknown country code falls back to English.
    EXPECT_EQ(mgr->GetString(LanguageID::music_new), "");
    EXPECT_EQ(log.Errors(), 0u);
    mgr->m_Country = Country::Japanese;
    EXPECT_EQ(mgr->GetString(LanguageID::music_new), "新曲");
}

TEST_F(Localisation, MissingRowGivesEmptyTextAndLogs) {
    testing_support::LogCapture log;
    // The fixture table has no row for this id, which unlike an empty cell is an error, logged
    // once per lookup here.
    EXPECT_EQ(LanguageMgr::Instance()->GetString(LanguageID::import_nosong), "");
    EXPECT_EQ(log.Errors(), 1u);
}

TEST_F(Localisation, ProfileZeroFollowsTheDevice) {
    // Profile value 0 means "use the device's language". It has to be set explicitly, because a
    // new profile does not start with it.
    UserDataCtrl::Instance()->SetLanguage(0);
    platform::OverrideDeviceLanguage(15);
    LanguageMgr::Instance()->SetSystemLanguage();
    EXPECT_EQ(LanguageMgr::Instance()->m_Country, Country::German);
    EXPECT_EQ(LanguageMgr::Instance()->GetString(LanguageID::music_main), "de");
    // The resolved language must not be written back. If 15 were stored here, the second half of
    // the test would stay in German instead of following the device to Japanese.
    EXPECT_EQ(UserDataCtrl::Instance()->GetLanguage(), 0);

    Restart();
    platform::OverrideDeviceLanguage(22);
    LanguageMgr::Instance()->SetSystemLanguage();
    EXPECT_EQ(LanguageMgr::Instance()->m_Country, Country::Japanese);
    EXPECT_EQ(UserDataCtrl::Instance()->GetLanguage(), 0);
}

TEST_F(Localisation, UnknownDeviceLanguageShowsEnglish) {
    UserDataCtrl::Instance()->SetLanguage(0);
    // 42 has no column, so the text falls back to English even though the device asked for
    // something else.
    platform::OverrideDeviceLanguage(42);
    LanguageMgr::Instance()->SetSystemLanguage();
    EXPECT_EQ(LanguageMgr::Instance()->GetString(LanguageID::music_main), "en");
}

// Without SetLanguage(0) the profile does not follow the device, so the override to 15 has no
// effect.
TEST_F(Localisation, NewProfileShowsEnglish) {
    platform::OverrideDeviceLanguage(15);
    LanguageMgr::Instance()->SetSystemLanguage();
    EXPECT_EQ(LanguageMgr::Instance()->m_Country, Country::English);
}

TEST_F(Localisation, ChosenLanguageHoldsAfterRestart) {
    platform::OverrideDeviceLanguage(22);
    // SetCountry, unlike setting m_Country, also stores the choice in the profile and marks it as
    // changed. After the restart the stored 15 wins over the device's 22.
    LanguageMgr::Instance()->SetCountry(Country::German);
    EXPECT_EQ(LanguageMgr::Instance()->m_Country, Country::German);
    EXPECT_EQ(UserDataCtrl::Instance()->GetLanguage(), 15);
    EXPECT_TRUE(UserDataCtrl::Instance()->dataChange);

    Restart();
    LanguageMgr::Instance()->SetSystemLanguage();
    EXPECT_EQ(LanguageMgr::Instance()->m_Country, Country::German);
    EXPECT_EQ(LanguageMgr::Instance()->GetString(LanguageID::music_main), "de");
}

// Samples the ids at intervals: an enumerator added or removed in the middle shifts all later
// values and fails the next check. Ids start at 1 but the name array at 0, so id n has its name at
// n - 1; for example 110 is found at index 109.
TEST(LanguageIDs, ValuesAndNames) {
    EXPECT_EQ(static_cast<int32_t>(LanguageID::music_main), 1);
    EXPECT_EQ(static_cast<int32_t>(LanguageID::sensitivity_sensitivity), 10);
    EXPECT_EQ(static_cast<int32_t>(LanguageID::rarity_excellent), 20);
    EXPECT_EQ(static_cast<int32_t>(LanguageID::game_tip), 30);
    EXPECT_EQ(static_cast<int32_t>(LanguageID::tip_expert), 40);
    EXPECT_EQ(static_cast<int32_t>(LanguageID::custom_description), 50);
    EXPECT_EQ(static_cast<int32_t>(LanguageID::weapon_mjolnirds), 60);
    EXPECT_EQ(static_cast<int32_t>(LanguageID::weapon_boomerangds), 70);
    EXPECT_EQ(static_cast<int32_t>(LanguageID::weapon_cometds), 80);
    EXPECT_EQ(static_cast<int32_t>(LanguageID::scene_moonds), 90);
    EXPECT_EQ(static_cast<int32_t>(LanguageID::check_needkey), 100);
    EXPECT_EQ(static_cast<int32_t>(LanguageID::weapon_doublewarglaive), 110);
    EXPECT_EQ(static_cast<int32_t>(LanguageID::weapon_piratehook), 120);
    EXPECT_EQ(static_cast<int32_t>(LanguageID::weapon_doublewarglaiveds0), 130);
    EXPECT_EQ(static_cast<int32_t>(LanguageID::import_nosong), 134);
    EXPECT_EQ(static_cast<int32_t>(LanguageID::music_hard), 140);
    EXPECT_EQ(static_cast<int32_t>(LanguageID::game_draghint), 142);
    EXPECT_EQ(static_cast<int32_t>(LanguageID::timing_visual), 150);
    EXPECT_EQ(LanguageIDCount, 150);
    EXPECT_EQ(LanguageIDNames[0], "music_main");
    EXPECT_EQ(LanguageIDNames[109], "weapon_doublewarglaive");
    EXPECT_EQ(LanguageIDNames[133], "import_nosong");
    EXPECT_EQ(LanguageIDNames[139], "music_hard");
    EXPECT_EQ(LanguageIDNames[149], "timing_visual");
}

}  // namespace
