// The sensitivity dialog: it starts from the stored value, writes only a moved slider,
// clamps a stored value outside its range and sets the run state while open.

#include <string>

#include "gameplay/GameLogic.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Text.h"
#include "tests/ui/SettingFixture.h"

namespace {

using namespace settings_test;

// Scene path of the dialog's exit button. Tap looks the node up by this path, so it has to follow
// the node names under the tips root.
const std::string kExit = std::string(kTipsRoot) + "SensitivitySet/bg/Close";

struct SensitivitySetTest : SettingFixture {
    // Puts the value in the live profile and saves it. The save finishes off the frame thread, so
    // the tests call Forget afterwards, which waits for it; otherwise this setup write could pass
    // for one made by the dialog.
    void StoreMoveSpeed(float v) {
        UserDataCtrl::Instance()->ChangeMoveSpeed(v);
        UserDataCtrl::Instance()->WriteData();
    }
    // May return null, so callers assert on it. The exit button drops the controller and its
    // registered view, so the returned pointer is not to be read after that tap.
    SensitivitySetView* Open() {
        SensitivitySetViewCtrl::Instance()->OpenFrom();
        ui->Frames(30);  // the pop-in
        return SensitivitySetViewCtrl::Instance()->GetSensitivityView();
    }
    static float StoredOnDisk() { return OnDisk<UserData>(ProfileFile()).moveSpeed; }
};

TEST_F(SensitivitySetTest, LeavingUntouchedWritesNothingAndRestoresTheMenuState) {
    StoreMoveSpeed(22.0f);
    SensitivitySetView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::SensitivitySet);
    EXPECT_FLOAT_EQ(view->slider->Value(), 22.0f);
    // The label shows a tenth of the slider's value: 22.0 reads "2.2", and 31.0 below reads "3.1".
    EXPECT_EQ(view->valueText->text, "2.2");
    // Removed after opening and just before the tap, so a file that exists afterwards can only
    // come from the exit.
    Forget(ProfileFile());
    Tap(kExit);
    EXPECT_FALSE(Written(ProfileFile()));
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Wind);
    EXPECT_FALSE(SensitivitySetViewCtrl::HasInstance());
    EXPECT_EQ(UIManager::Instance()->GetView(UIView::SensitivitySetView), nullptr);
}

TEST_F(SensitivitySetTest, AMovedSliderIsShownAndWrittenOnExit) {
    StoreMoveSpeed(22.0f);
    SensitivitySetView* view = Open();
    ASSERT_NE(view, nullptr);
    view->slider->SetValue(31.0f);
    EXPECT_FLOAT_EQ(view->tempSliderValue, 31.0f);
    EXPECT_EQ(view->valueText->text, "3.1");
    Forget(ProfileFile());
    Tap(kExit);
    ASSERT_TRUE(Written(ProfileFile()));
    EXPECT_FLOAT_EQ(StoredOnDisk(), 31.0f);
    EXPECT_FLOAT_EQ(UserDataCtrl::Instance()->data().moveSpeed, 31.0f);
}

TEST_F(SensitivitySetTest, ASliderMovedAndBroughtBackWritesNothing) {
    StoreMoveSpeed(22.0f);
    SensitivitySetView* view = Open();
    ASSERT_NE(view, nullptr);
    view->slider->SetValue(35.0f);
    // The slider ends on the stored 22 after passing through 35. What counts is the final value
    // against the stored one, not whether the slider was touched.
    view->slider->SetValue(22.0f);
    Forget(ProfileFile());
    Tap(kExit);
    EXPECT_FALSE(Written(ProfileFile()));
}

// One clamp case: the value in the profile before opening, the value the dialog starts from, and
// whether opening alone writes the profile.
struct Stored {
    float stored;
    float shown;
    bool rewritten;
};

class SensitivityClampTest : public SensitivitySetTest, public ::testing::WithParamInterface<Stored> {};

TEST_P(SensitivityClampTest, AStoredValueIsClampedOnReadAndWrittenBackOnlyWhenChanged) {
    const Stored s = GetParam();
    StoreMoveSpeed(s.stored);
    // Forgotten before Open here, unlike the tests above, because the clamped value is written
    // back while the dialog opens.
    Forget(ProfileFile());
    SensitivitySetView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->tempSliderValue, s.shown);
    ASSERT_EQ(Written(ProfileFile()), s.rewritten);
    if (s.rewritten) {
        EXPECT_FLOAT_EQ(StoredOnDisk(), s.shown);
    }
    // Leaving untouched then writes nothing more, a value between the slider's steps too.
    Forget(ProfileFile());
    Tap(kExit);
    EXPECT_FALSE(Written(ProfileFile()));
    EXPECT_FLOAT_EQ(UserDataCtrl::Instance()->data().moveSpeed, s.shown);
}

// Values below the range, negative and above it end on the nearer bound and are rewritten. The
// upper bound itself counts as inside, and 22.5 is kept without rounding, so neither causes a
// write.
INSTANTIATE_TEST_SUITE_P(Range, SensitivityClampTest,
                         ::testing::Values(Stored{5.0f, SensitivitySetViewCtrl::kMin, true},
                                           Stored{-3.0f, SensitivitySetViewCtrl::kMin, true},
                                           Stored{99.0f, SensitivitySetViewCtrl::kMax, true},
                                           Stored{SensitivitySetViewCtrl::kMax, SensitivitySetViewCtrl::kMax,
                                                  false},
                                           Stored{22.5f, 22.5f, false}));

}  // namespace
