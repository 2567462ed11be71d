// The language screen: the list in the languages' own names, a switch that relabels the
// open screens at once and holds after a restart, and a stored language no longer offered.

#include <string>

#include "config/Language_List.h"
#include "platform/device/Device.h"
#include "platform/uikit/Text.h"
#include "tests/ui/SettingFixture.h"

namespace {

using namespace settings_test;

// Tests the language screen on top of the settings fixture: the code stored in the profile, the
// language in use and the mark in the list have to agree. The tests set up a starting state with
// StoreLanguage and Restart, then open the screen or tap a row and compare labels, marks and the
// profile. Rows are reached by node path, the row of code 15 being Item15. The current language,
// LastEnum and the device language override are shared by the process, so Restart resets the first
// two and TearDown removes the override.
const std::string kItems = std::string(kMainRoot) + "Language/List/Viewport/Content/";

struct LanguageViewTest : SettingFixture {
    void TearDown() override {
        platform::OverrideDeviceLanguage(std::nullopt);
        SettingFixture::TearDown();
    }
    // A new launch: the profile read again from its file and the language chosen from it.
    void Restart() {
        // Without this the controller would go on serving the profile it holds in memory, and the
        // file would not be read again.
        UserDataCtrl::ResetInstance();
        // English and -1 are only starting values. They wipe what the last switch left, so a
        // German found after Restart must have come from the profile.
        LanguageMgr::Instance()->m_Country = Country::English;
        LanguageViewCtrl::LastEnum = -1;
        // This call has to set LastEnum as well as the language, because tests read both right
        // after Restart with no language screen open.
        LanguageMgr::Instance()->SetSystemLanguage();
    }
    void StoreLanguage(int code) {
        UserDataCtrl::Instance()->SetLanguage(code);
        // The code has to reach the file, because Restart throws the controller away together with
        // anything unwritten.
        UserDataCtrl::Instance()->WriteData();
    }
    // Returns the codes of the marked rows in list order, so comparing with a list of one code
    // also proves that no second row is marked. A row has two mark nodes, and they must be on or
    // off together.
    static std::vector<int> Checked(const LanguageView& view) {
        std::vector<int> codes;
        for (const auto& item : view.items) {
            const bool mark = item->RowNode()->Find("Image/check")->ActiveSelf();
            EXPECT_EQ(mark, item->RowNode()->Find("checkImage")->ActiveSelf()) << item->m_enum;
            if (mark) codes.push_back(item->m_enum);
        }
        return codes;
    }
};

TEST_F(LanguageViewTest, TheListShowsEveryLanguageInItsOwnNameAndMarksTheOneInUse) {
    StoreLanguage(22);
    Restart();
    LanguageViewCtrl::Instance()->OpenFrom();
    LanguageView* view = LanguageViewCtrl::Instance()->GetLanguageView();
    ASSERT_NE(view, nullptr);
    const std::vector<Language_List*> rows = LanguageListMgr::Instance()->GetData();
    ASSERT_EQ(view->items.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(view->items[i]->m_enum, rows[i]->m_enum);
        EXPECT_EQ(view->items[i]->RowNode()->Find("Text")->GetComponent<platform::Text>()->text,
                  rows[i]->Country);
    }
    // ItemOf looks a row up by its language code, whereas the loop above goes by position.
    EXPECT_EQ(view->ItemOf(1)->RowNode()->Find("Text")->GetComponent<platform::Text>()->text, "العربية");
    EXPECT_EQ(Checked(*view), std::vector<int>{22});
    EXPECT_EQ(view->title->text, LanguageMgr::Instance()->GetString(LanguageID::language_language));
}

TEST_F(LanguageViewTest, ASwitchRelabelsTheOpenScreensAtOnceAndHoldsAfterARestart) {
    Restart();
    // The starting language must differ from 15, or the tap below would change nothing.
    ASSERT_EQ(LanguageViewCtrl::LastEnum, 10);
    OpenSettings();
    SettingView* settings = SettingViewCtrl::Instance()->GetSettingView();
    ASSERT_NE(settings, nullptr);
    // A copy is kept because the switch rewrites the label's text in place.
    const std::string english = settings->soundLabel->text;
    LanguageViewCtrl::Instance()->OpenFrom();
    ui->Frames(20);

    Tap(kItems + "Item15");
    EXPECT_EQ(LanguageMgr::Instance()->m_Country, Country::German);
    EXPECT_EQ(LanguageViewCtrl::LastEnum, 15);
    const std::string german = LanguageMgr::Instance()->GetString(LanguageID::setting_sound);
    EXPECT_NE(german, english);
    // The settings pointer was taken before the switch, so this proves that the open screen itself
    // was relabelled, not that it was opened anew.
    EXPECT_EQ(settings->soundLabel->text, german);
    EXPECT_EQ(settings->vibrationLabel->text,
              LanguageMgr::Instance()->GetString(LanguageID::setting_vibration));
    LanguageView* view = LanguageViewCtrl::Instance()->GetLanguageView();
    EXPECT_EQ(view->title->text, LanguageMgr::Instance()->GetString(LanguageID::language_language));
    EXPECT_EQ(Checked(*view), std::vector<int>{15});

    // The language already marked does nothing, not even a write.
    Forget(ProfileFile());
    Tap(kItems + "Item15");
    EXPECT_FALSE(Written(ProfileFile()));
    EXPECT_EQ(Checked(*view), std::vector<int>{15});

    Tap(std::string(kMainRoot) + "Language/Top/Close");
    EXPECT_FALSE(LanguageViewCtrl::HasInstance());
    Restart();
    EXPECT_EQ(LanguageMgr::Instance()->m_Country, Country::German);
    EXPECT_EQ(LanguageViewCtrl::LastEnum, 15);
    LanguageViewCtrl::Instance()->OpenFrom();
    EXPECT_EQ(Checked(*LanguageViewCtrl::Instance()->GetLanguageView()), std::vector<int>{15});
}

TEST_F(LanguageViewTest, ADisposedScreenIsNotRelabelled) {
    Restart();
    LanguageViewCtrl::Instance()->OpenFrom();
    SensitivitySetViewCtrl::Instance()->OpenFrom();
    SensitivitySetViewCtrl::Instance()->DisposeFrom();
    // The sensitivity screen has been opened and disposed of by now. The change of language must
    // neither reach it nor bring its controller back, which is what the last check looks at.
    LanguageViewCtrl::Instance()->ChangeLanguage(22);
    EXPECT_EQ(LanguageMgr::Instance()->m_Country, Country::Japanese);
    EXPECT_FALSE(SensitivitySetViewCtrl::HasInstance());
}

TEST_F(LanguageViewTest, AStoredLanguageNoLongerOfferedGivesWayToTheFirstOfTheList) {
    const int first = LanguageListMgr::Instance()->GetData().front()->m_enum;
    // Code 42 is not in the list. The first language then takes its place in three spots: the
    // language in use, LastEnum and the profile on disk.
    StoreLanguage(42);
    Restart();
    EXPECT_EQ(static_cast<int>(LanguageMgr::Instance()->m_Country), first);
    EXPECT_EQ(LanguageViewCtrl::LastEnum, first);
    EXPECT_EQ(OnDisk<UserData>(ProfileFile()).GetLanguage(), first);

    // Following a device language that is not offered: the first is shown, the profile keeps
    // following the device.
    StoreLanguage(0);
    platform::OverrideDeviceLanguage(2);
    Restart();
    EXPECT_EQ(static_cast<int>(LanguageMgr::Instance()->m_Country), first);
    EXPECT_EQ(LanguageViewCtrl::LastEnum, first);
    // Code 0 means following the device, and it stays in the profile although another language is
    // shown. This differs from 42 above, where the replacement was written to the file.
    EXPECT_EQ(UserDataCtrl::Instance()->GetLanguage(), 0);
}

}  // namespace
