// The settings screen: switches held while open and saved once on close, the boot's silent
// pre-build, what an opening shows and the way back to the main menu.

#include <string>

#include "gameplay/GameLogic.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"
#include "tests/ui/SettingFixture.h"

namespace {

using namespace settings_test;

// Prefix of the rows' paths; a test appends the row's name and, for a switch, "/Switch".
const std::string kRows = std::string(kMainRoot) + "SettingView/List/Viewport/Content/";

// A view that was never made or is no longer registered counts as not shown, so callers need no
// null check.
bool Shown(UIView id) {
    ViewBase* v = UIManager::Instance()->GetView(id);
    return v && v->IsShown();
}

// Waits for pending writes before reading. A file that does not parse fails the test and yields a
// default record, so call it once the file is known to exist.
AppSetData SettingsOnDisk() { return SettingFixture::OnDisk<AppSetData>(SettingFixture::SettingsFile()); }

using SettingViewTest = SettingFixture;

// The fixture has retired the controller the boot used, so this one still has its first open and
// first close ahead of it. That first pair builds the view without counting as a visit by the
// player.
TEST_F(SettingViewTest, BootPreBuildNeitherSavesNorMarksTheScreenOpen) {
    SettingViewCtrl* ctrl = SettingViewCtrl::Instance();
    ctrl->sound = 1;  // even a pending change is not saved by the boot's close
    Forget(SettingsFile());
    ctrl->OpenFrom();
    // Set again after opening so that a change is surely pending at the close, whatever the
    // opening did to the value set before.
    ctrl->sound = 1;
    ctrl->CloseFrom();
    EXPECT_FALSE(ctrl->firstOpen);
    EXPECT_FALSE(ctrl->firstClose);
    EXPECT_FALSE(ctrl->IsSettingWnd);
    EXPECT_FALSE(Written(SettingsFile()));
    EXPECT_NE(ctrl->GetSettingView(), nullptr);
}

// One switch case: the row to press, how often, the two values expected afterwards and whether
// closing saves. In these values 0 means on and 1 means off.
struct Presses {
    const char* row;
    int presses;
    int sound;
    int vibration;
    bool written;
};

class SettingSwitchTest : public SettingFixture, public ::testing::WithParamInterface<Presses> {};

TEST_P(SettingSwitchTest, PressesAreHeldAndSavedOnceOnClose) {
    const Presses p = GetParam();
    // OpenSettings uses up the silent first open and close, so the CloseFrom below is an ordinary
    // one that may save.
    SettingViewCtrl* ctrl = OpenSettings();
    Forget(SettingsFile());
    for (int i = 0; i < p.presses; ++i) Tap(kRows + p.row + "/Switch");
    // Nothing is written while the screen is open.
    EXPECT_FALSE(Written(SettingsFile()));
    EXPECT_EQ(ctrl->sound, p.sound);
    EXPECT_EQ(ctrl->vibration, p.vibration);
    ctrl->CloseFrom();
    // An assertion, because reading the record back makes sense only if the file is there as
    // expected.
    ASSERT_EQ(Written(SettingsFile()), p.written);
    if (p.written) {
        EXPECT_EQ(SettingsOnDisk().Sound, p.sound);
        EXPECT_EQ(SettingsOnDisk().Vibration, p.vibration);
    }
    // A second close with nothing new writes nothing.
    Forget(SettingsFile());
    // The values now equal the saved ones, so this round shows that a close compares values rather
    // than saving each time.
    ctrl->OpenFrom();
    ctrl->CloseFrom();
    EXPECT_FALSE(Written(SettingsFile()));
    // The stored settings must agree with the screen even when nothing was written; value 0 is the
    // enabled one.
    EXPECT_EQ(AppSetDataCtrl::Instance()->canSound(), p.sound == 0);
    EXPECT_EQ(AppSetDataCtrl::Instance()->canVibration(), p.vibration == 0);
}

// Both switches start at 0 and each press flips one. Two presses on Sound go 0, 1, 0 and leave
// nothing to save; three on Vibration go 0, 1, 0, 1 and do. The row that is not pressed has to
// stay at 0.
INSTANTIATE_TEST_SUITE_P(Switches, SettingSwitchTest,
                         ::testing::Values(Presses{"Sound", 1, 1, 0, true}, Presses{"Sound", 2, 0, 0, false},
                                           Presses{"Vibration", 1, 0, 1, true},
                                           Presses{"Vibration", 3, 0, 1, true}));

TEST_F(SettingViewTest, OpeningShowsTheStoredSwitchesCoinsAndVersionAndCloseGoesBackToTheMenu) {
    // Sound off and vibration on: with different values, a view that mixed up the two switches
    // would fail the checks below.
    AppSetDataCtrl::Instance()->SetSoundAndVibration(1, 0);
    SettingViewCtrl* ctrl = OpenSettings();
    SettingView* view = ctrl->GetSettingView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsShown());
    EXPECT_TRUE(ctrl->IsSettingWnd);
    EXPECT_FALSE(view->SoundShownOn());
    EXPECT_TRUE(view->VibrationShownOn());
    EXPECT_FALSE(view->Find("List/Viewport/Content/Sound/Switch/On")->ActiveSelf());
    EXPECT_TRUE(view->Find("List/Viewport/Content/Sound/Switch/Off")->ActiveSelf());
    EXPECT_EQ(view->goldText->text, std::to_string(UserDataCtrl::Instance()->GetAllGold()));
    ASSERT_FALSE(view->versionText->text.empty());
    EXPECT_EQ(view->versionText->text.front(), 'v');
    EXPECT_EQ(view->soundLabel->text, LanguageMgr::Instance()->GetString(LanguageID::setting_sound));
    EXPECT_EQ(view->languageLabel->text, LanguageMgr::Instance()->GetString(LanguageID::setting_language));
    // Opening moves the main menu's switch to Setting; closing has to bring it back to Music, as
    // checked at the end.
    EXPECT_EQ(MainViewCtrl::Instance()->mainSwitch, MainSwitch::Setting);
    // The rows have slid in to their place.
    for (const auto& row : view->lists) EXPECT_FLOAT_EQ(row->rectTrans()->AnchoredPosition().x, 360.0144f);

    Tap(std::string(kMainRoot) + "SettingView/Top/Close");
    EXPECT_FALSE(ctrl->IsSettingWnd);
    EXPECT_FALSE(view->IsShown());
    EXPECT_TRUE(Shown(UIView::MainView));
    EXPECT_TRUE(Shown(UIView::SongView));
    EXPECT_EQ(MainViewCtrl::Instance()->mainSwitch, MainSwitch::Music);
}

TEST_F(SettingViewTest, TheRowButtonsOpenTheSensitivityAndLanguageScreens) {
    OpenSettings();
    Tap(kRows + "Sensitivity");
    EXPECT_TRUE(Shown(UIView::SensitivitySetView));
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::SensitivitySet);
    // The dialog is closed before the next tap, which puts the run state back to Wind and uncovers
    // the settings rows.
    SensitivitySetViewCtrl::Instance()->DisposeFrom();
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Wind);
    Tap(kRows + "Language");
    EXPECT_TRUE(Shown(UIView::LanguageView));
}

}  // namespace
