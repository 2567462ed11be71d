// The audio timing screen and the settings it keeps: what taps make of a click track, the
// screen's way from the settings and back, the visual offset's steps, the volumes, and
// offsets from a hand-edited file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame/MessageCtrl.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/uikit/Text.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/SettingFixture.h"
#include "ui/TimingCalibration.h"
#include "ui/TimingViewCtrl.h"

namespace {

using namespace settings_test;
using timing::Verdict;

// Checks audio timing from the calculation up to the stored settings. The first tests hand tap
// times straight to the calibration; the screen tests then open the real screen, start its click
// track and script taps by frame number. An accepted result passes from the screen to the settings
// file, the music clock and the label, while a rejected one leaves the file alone. Tests that
// check writes forget the file just before the step they watch, so earlier writes do not count.
const std::string kRows = std::string(kMainRoot) + "SettingView/List/Viewport/Content/";

// One run of taps and what must come of it. A negative distance is a tap before its click. The
// offset is 0 for rejected runs, where it is not compared with the result.
struct TapCase {
    const char* name;
    std::vector<double> lateMs;  // each tap's distance from its click (one tap a click)
    Verdict verdict;
    int offset;
};

class Calibrate : public ::testing::TestWithParam<TapCase> {};

TEST_P(Calibrate, TheMedianOfSteadyTapsIsTheOffset) {
    const TapCase& c = GetParam();
    const std::vector<double> clicks = timing::ClickTimesMs();
    std::vector<double> taps;
    // Tap i is placed against click i, so a case cannot hold more taps than the track has clicks.
    for (size_t i = 0; i < c.lateMs.size(); ++i) taps.push_back(clicks[i] + c.lateMs[i]);
    testing_support::LogCapture log;
    const timing::Calibration r = timing::Calibrate(taps, clicks);
    EXPECT_EQ(r.verdict, c.verdict);
    if (c.verdict == Verdict::Ok) {
        EXPECT_EQ(r.offsetMs, c.offset);
    }
    // The limit must be logged exactly when the expected offset lies on it. The cases here reach
    // at most 245, below the limit of 300, so the word has to be absent.
    EXPECT_EQ(log.Contains("clamped"), std::abs(c.offset) == AppSetDataCtrl::kMaxOffsetMs);
}

// The cases sit on the edges: six taps are enough and five are not; a spread of 80 passes and 125
// - 40 = 85 does not. With 500 ms between clicks, a tap 260 late counts as 240 early for the next
// one, far from the taps at 40. Sorted, the last case is 240, 240, 245, 245, 250, 250, so its
// median is 245.
INSTANTIATE_TEST_SUITE_P(
    Taps, Calibrate,
    ::testing::Values(
        TapCase{"FortyLate", {38, 42, 40, 41, 39, 40, 44, 36, 40, 40}, Verdict::Ok, 40},
        TapCase{"EarlyTaps", {-20, -25, -15, -22, -18, -20}, Verdict::Ok, -20},
        TapCase{"OneWildTapInSixIsTooUneven", {40, 40, 40, 40, 40, 125}, Verdict::TooUneven, 0},
        TapCase{"SpreadOfEightyIsKept", {0, 80, 40, 40, 40, 40}, Verdict::Ok, 40},
        TapCase{"FiveTapsAreTooFew", {40, 40, 40, 40, 40}, Verdict::TooFewTaps, 0},
        // Past half a beat a tap belongs to the next click: the taps disagree.
        TapCase{"TapsPastHalfABeatAreTheNextClicks", {260, 260, 260, 40, 40, 40}, Verdict::TooUneven, 0},
        TapCase{"NearlyHalfABeatLate", {240, 245, 250, 240, 245, 250}, Verdict::Ok, 245}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

class TimingScreen : public SettingFixture {
  protected:
    // The timing controller goes before the base fixture tears down what it stands on. HasInstance
    // keeps this from touching a controller that no test opened.
    void TearDown() override {
        if (TimingViewCtrl::HasInstance()) TimingViewCtrl::Instance()->DisposeFrom();
        SettingFixture::TearDown();
    }
    // Goes through the settings row as a player would, so closing the timing screen has a settings
    // screen to return to.
    TimingViewCtrl* OpenTiming() {
        OpenSettings();
        Tap(kRows + "Timing");
        return TimingViewCtrl::Instance();
    }
    std::string PadPath() const { return std::string(kMainRoot) + "TimingView/Pad"; }
    std::string Path(const std::string& in) const { return std::string(kMainRoot) + "TimingView/" + in; }
    // Returns null for a missing node as well as for one without a text, so a test can assert on
    // it before reading.
    platform::Text* TextAt(const std::string& in) const {
        platform::Node* n = platform::SceneGraph::Instance().FindByPath(Path(in));
        return n ? n->GetComponent<platform::Text>() : nullptr;
    }
    // Starts the click track and taps the pad `taps` times, one every 30 frames (500 ms),
    // then lets the track end.
    void TapAlong(int taps, int firstFrame = 70) {
        Tap(Path("Start"));
        // A failed ASSERT leaves this helper but not the test that called it, so callers check for
        // a result themselves.
        ASSERT_TRUE(TimingViewCtrl::Instance()->Running());
        for (int i = 0; i < taps; ++i) {
            // NextFrame() + 29 is the 30th frame from now, and 30 frames are then run, so the tap
            // falls on the last of them. The next tap therefore comes exactly 30 frames later. The
            // first tap works the same way with 70 and 71.
            platform::headless::TapNode(ui->NextFrame() + (i == 0 ? firstFrame : 29), PadPath());
            ui->Frames(i == 0 ? firstFrame + 1 : 30);
        }
        // Waits at most 540 frames, nine seconds at 60 a second, so a track that never ends fails
        // the test instead of hanging it.
        for (int i = 0; i < 60 * 9 && TimingViewCtrl::Instance()->Running(); ++i) ui->Frames(1);
        ASSERT_FALSE(TimingViewCtrl::Instance()->Running());
    }
};

TEST_F(TimingScreen, OpensFromTheSettingsWithTheStoredOffsetsAndClosesBackToThem) {
    // Stored before the screen opens, since the label is expected to show the saved value at once.
    AppSetDataCtrl::Instance()->SetVisualOffset(-25);
    TimingViewCtrl* ctrl = OpenTiming();
    ViewBase* view = UIManager::Instance()->GetView(UIView::TimingView);
    ASSERT_TRUE(view && view->IsShown());
    ASSERT_TRUE(TextAt("Visual/Value"));
    EXPECT_EQ(TextAt("Visual/Value")->text, "-25 ms");
    EXPECT_EQ(TextAt("Audio/Value")->text, "+0 ms");
    EXPECT_EQ(TextAt("Top/Title")->text, "Audio timing");
    EXPECT_FALSE(ctrl->Running());
    Tap(Path("Top/Close"));
    // Either the controller is gone or it has no view left; both count as closed.
    EXPECT_FALSE(TimingViewCtrl::HasInstance() && UIManager::Instance()->GetView(UIView::TimingView));
    ViewBase* settings = UIManager::Instance()->GetView(UIView::SettingView);
    EXPECT_TRUE(settings && settings->IsShown());
}

TEST_F(TimingScreen, SteadyTapsStoreTheirMedianOnceAndTheSongClockFollows) {
    TimingViewCtrl* ctrl = OpenTiming();
    Forget(SettingsFile());
    TapAlong(10);
    ASSERT_TRUE(ctrl->HasResult());
    const timing::Calibration& r = ctrl->Last();
    // The message prints the tap count and spread, the two figures that decide a rejection.
    ASSERT_EQ(r.verdict, Verdict::Ok) << r.taps << " taps, " << r.spreadMs << " ms apart";
    EXPECT_EQ(r.taps, 10);
    EXPECT_LE(r.spreadMs, 1.0);  // every tap 30 frames after the one before, as the clicks
    EXPECT_TRUE(Written(SettingsFile()));
    const AppSetData stored = OnDisk<AppSetData>(SettingsFile());
    EXPECT_EQ(stored.AudioCalibrated, 1);
    // Compared with the result and not with a fixed number, because the offset depends on where
    // the first tap fell against the clicks.
    EXPECT_EQ(stored.AudioOffset, r.offsetMs);
    // The music clock must take the new offset at once, without a restart or the screen being
    // closed.
    EXPECT_EQ(platform::MusicOffsetMs(), r.offsetMs);
    EXPECT_EQ(TextAt("Audio/Value")->text, OffsetText(r.offsetMs));
    EXPECT_TRUE(TextAt("Result")->text.empty());
}

TEST_F(TimingScreen, FewOrUnevenTapsSayTryAgainAndStoreNothing) {
    TimingViewCtrl* ctrl = OpenTiming();
    Forget(SettingsFile());
    // Five is one short of the smallest run that is accepted.
    TapAlong(5);
    ASSERT_TRUE(ctrl->HasResult());
    EXPECT_EQ(ctrl->Last().verdict, Verdict::TooFewTaps);
    EXPECT_EQ(TextAt("Result")->text, "Try again: tap on every click");
    EXPECT_FALSE(Written(SettingsFile()));
    EXPECT_FALSE(AppSetDataCtrl::Instance()->AudioCalibrated());

    // Ten taps with one of them a third of a beat late.
    Tap(Path("Start"));
    for (int i = 0; i < 10; ++i) {
        // Tap 5 comes 40 frames after the one before, 10 late, and tap 6 only 20 after that, which
        // puts the rest back on the beat. Ten frames are about 167 ms, well over the spread of 80
        // that still passes.
        platform::headless::TapNode(ui->NextFrame() + (i == 0 ? 70 : (i == 5 ? 39 : (i == 6 ? 19 : 29))),
                                    PadPath());
        ui->Frames(i == 0 ? 71 : (i == 5 ? 40 : (i == 6 ? 20 : 30)));
    }
    for (int i = 0; i < 60 * 9 && ctrl->Running(); ++i) ui->Frames(1);
    EXPECT_EQ(ctrl->Last().verdict, Verdict::TooUneven) << ctrl->Last().spreadMs;
    EXPECT_FALSE(Written(SettingsFile()));
}

// Two presses up and one down give 5, 10 and 5 again, each written to disk without closing the
// screen.
TEST_F(TimingScreen, TheVisualOffsetStepsByFiveIsStoredOnEachPressAndStopsAtThreeHundred) {
    OpenTiming();
    Forget(SettingsFile());
    Tap(Path("Visual/Up"));
    Tap(Path("Visual/Up"));
    EXPECT_EQ(OnDisk<AppSetData>(SettingsFile()).VisualOffset, 10);
    EXPECT_EQ(TextAt("Visual/Value")->text, "+10 ms");
    Tap(Path("Visual/Down"));
    EXPECT_EQ(OnDisk<AppSetData>(SettingsFile()).VisualOffset, 5);
    EXPECT_EQ(AppSetDataCtrl::Instance()->VisualOffsetMs(), 5);

    // Set directly to save 59 presses from 5. The file is forgotten afterwards, so this call's own
    // write cannot be taken for one by the button.
    AppSetDataCtrl::Instance()->SetVisualOffset(300);
    Forget(SettingsFile());
    Tap(Path("Visual/Up"));
    EXPECT_EQ(AppSetDataCtrl::Instance()->VisualOffsetMs(), 300);
    EXPECT_FALSE(Written(SettingsFile())) << "no change, no write";
}

TEST_F(SettingFixture, VolumeSlidersAreHeardAtOnceAndStoredOnceWhenTheSettingsClose) {
    SettingViewCtrl* ctrl = OpenSettings();
    Forget(SettingsFile());
    // The messages carry percent, so 40 is heard as a gain of 0.4 and 70 as 0.7.
    MessageSend::Send(MsgId(VolumeMes::Music), {40});
    MessageSend::Send(MsgId(VolumeMes::Effects), {70});
    MessageSend::Send(MsgId(VolumeMes::Effects), {250});  // out of range: ignored
    ASSERT_TRUE(CommonComs::AudioSour && CommonComs::AudioShot);
    EXPECT_FLOAT_EQ(CommonComs::AudioSour->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(CommonComs::AudioShot->Volume(), 0.7f);
    // Moving a slider changes the sound but not the file; the write waits for the screen to close.
    EXPECT_FALSE(Written(SettingsFile()));
    ctrl->CloseFrom();
    AppSetData stored = OnDisk<AppSetData>(SettingsFile());
    EXPECT_EQ(stored.MusicVolume, 40);
    EXPECT_EQ(stored.EffectsVolume, 70);

    // The switch still silences everything; its volumes come back with it.
    AppSetDataCtrl::Instance()->SetSoundAndVibration(1, 0);
    // The switch brings the gain to zero without overwriting the chosen volume, which is why 0.4
    // returns when it is turned back.
    EXPECT_FLOAT_EQ(CommonComs::AudioSour->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(CommonComs::AudioShot->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(AppSetDataCtrl::Instance()->MusicGain(), 0.0f);
    AppSetDataCtrl::Instance()->SetSoundAndVibration(0, 0);
    EXPECT_FLOAT_EQ(CommonComs::AudioSour->Volume(), 0.4f);

    ctrl->OpenFrom();
    // Forgotten after reopening, so a write could only come from the close that follows.
    Forget(SettingsFile());
    ctrl->CloseFrom();
    EXPECT_FALSE(Written(SettingsFile())) << "untouched sliders write nothing";
}

TEST_F(SettingFixture, HandEditedOffsetsAndVolumesAreClampedAndLogged) {
    // Writes into the live record, past the setters, to put it in the state a hand-edited file
    // would leave.
    AppSetData& record = AppSetDataCtrl::Instance()->data();
    record.AudioCalibrated = 1;
    record.AudioOffset = 900;
    record.VisualOffset = -450;
    record.MusicVolume = 180;
    testing_support::LogCapture log;
    AppSetDataCtrl::Instance()->ApplyAudio();
    EXPECT_TRUE(log.Contains("stored audio offset 900 is outside -300 to 300"));
    EXPECT_TRUE(log.Contains("stored visual offset -450"));
    EXPECT_TRUE(log.Contains("stored music volume 180"));
    // Values are pulled to the nearest limit, not reset: 900 becomes 300, -450 becomes -300, and a
    // volume of 180 counts as 100, a gain of 1.
    EXPECT_EQ(platform::MusicOffsetMs(), 300);
    EXPECT_EQ(AppSetDataCtrl::Instance()->VisualOffsetMs(), -300);
    EXPECT_FLOAT_EQ(AppSetDataCtrl::Instance()->MusicGain(), 1.0f);
}

}  // namespace
