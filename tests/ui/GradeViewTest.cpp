// The rating request: its texts, "Go" opening the store page through the platform (also
// when there is no store), "No" recording the refusal at once; and the desktop opener's
// guard on the address it is given.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/device/AppStore.h"
#include "platform/uikit/Text.h"
#include "save/GradeDataCtrl.h"
#include "save/JsonDataTool.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/UiGame.h"
#include "ui/GradeViewCtrl.h"

namespace {

using namespace ui_test;

// Drives the rating dialog through its controller and its messages, with a recorder standing in
// for the platform's store opener, and then checks the address rules directly. The dialog tests
// open the view with OpenFrom, and two of them send a GradeMes message instead of tapping a
// button, then read the effects from the recorder, the controller and the saved grade data. The
// recorder, its failure switch and the store address are shared by the whole process, so SetUp
// puts them in a known state and TearDown restores the defaults. The StorePageAddress tests use no
// fixture and put the address back themselves.
struct GradeViewTest : ::testing::Test {
    UiGame ui;
    void SetUp() override {
        platform::InstallAppStoreRecorder();
        platform::SetAppStoreRecorderFails(false);
        platform::ClearRecordedStorePages();
        platform::SetStorePageUrl("https://store.example/app?id=cadence");
    }
    void TearDown() override {
        // A test that has closed the dialog may leave no controller behind, so this asks first
        // instead of fetching an instance only to dispose of it.
        if (GradeViewCtrl::HasInstance()) GradeViewCtrl::Instance()->DisposeFrom();
        platform::SetAppStoreRecorderFails(false);
        platform::ClearRecordedStorePages();
        platform::SetStorePageUrl(std::string(platform::kDefaultStoreUrl));
    }
};

TEST_F(GradeViewTest, TheDialogShowsTheLanguagesTexts) {
    GradeViewCtrl::Instance()->OpenFrom();
    GradeView* view = GradeViewCtrl::Instance()->GetGradeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->tip->text, "Enjoying the game?");
    EXPECT_EQ(view->des->text, "Rate us five stars to support us!");
    EXPECT_EQ(view->GoText->text, "Rate Now");
    EXPECT_EQ(view->NOText->text, "No Thanks");
}

TEST_F(GradeViewTest, GoOpensTheStorePageOrClosesAllTheSameWhenThereIsNone) {
    for (bool fails : {false, true}) {
        platform::SetAppStoreRecorderFails(fails);
        // Cleared on both passes, so that the count of one below belongs to this pass alone.
        platform::ClearRecordedStorePages();
        GradeViewCtrl::Instance()->OpenFrom();
        ASSERT_NE(GradeViewCtrl::Instance()->GetView(), nullptr);
        MessageSend::Send(GradeMes::GoToEvaluate);
        EXPECT_EQ(GradeViewCtrl::Instance()->GetView(), nullptr) << "fails " << fails;
        ASSERT_EQ(platform::RecordedStorePages().size(), 1u);
        EXPECT_EQ(platform::RecordedStorePages()[0].url, "https://store.example/app?id=cadence");
        // A failed opening is still recorded, with opened false. This shows that the request was
        // made and that the dialog closed in spite of the failure.
        EXPECT_EQ(platform::RecordedStorePages()[0].opened, !fails);
    }
    // "Go" is not a refusal.
    EXPECT_EQ(GradeDataCtrl::Instance()->data().grade, 0);
}

TEST_F(GradeViewTest, NoRecordsTheRefusalOnDiskAtOnce) {
    GradeViewCtrl::Instance()->OpenFrom();
    MessageSend::Send(GradeMes::NoThanks);
    EXPECT_EQ(GradeViewCtrl::Instance()->GetView(), nullptr);
    EXPECT_TRUE(platform::RecordedStorePages().empty());
    // Drops the controllers held in memory, so the data read next has to come from the file.
    // Without this the checks would pass even if the refusal had not been written.
    testing_support::ResetSaveControllers();
    const GradeData& saved = GradeDataCtrl::Instance()->data();
    EXPECT_EQ(saved.grade, 1);
    EXPECT_GT(saved.lastCloseTime, 1700000000);
}

TEST(StorePageAddress, OnlyPlainWebAddressesAreUsed) {
    struct Case {
        const char* url;
        bool usable;
    };
    // The refused addresses differ in kind: a scheme other than http or https, a missing host with
    // and without a path, a space, shell characters, quotes, and text before the scheme. Plain
    // http with a numeric host and a port is accepted.
    const Case cases[] = {{"https://play.google.com/store/apps/details?id=a.b", true},
                          {"http://127.0.0.1:8080/app", true},
                          {"file:///etc/passwd", false},
                          {"https://", false},
                          {"https:///path", false},
                          {"https://x.example/a b", false},
                          {"https://x.example/$(reboot)`", false},
                          {"https://x.example/\"q\"", false},
                          {"-n https://x.example", false}};
    for (const Case& c : cases) EXPECT_EQ(platform::IsUsableStoreUrl(c.url), c.usable) << c.url;
}

TEST(StorePageAddress, TheSettingsFileNamesThePageAndABadOneFallsBack) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "cadence.cfg";
    EXPECT_EQ(platform::ReadStoreUrl(file), platform::kDefaultStoreUrl);  // no file
    // The unnamed stream is closed at the end of the statement, so the text is in the file before
    // it is read. Opening it again below truncates the file, so the second address replaces the
    // first.
    std::ofstream(file) << "# settings\ncdn_host = 127.0.0.1\nstore_url = https://store.example/cadence\n";
    EXPECT_EQ(platform::ReadStoreUrl(file), "https://store.example/cadence");
    std::ofstream(file) << "store_url = https://store.example/x; rm -rf ~\n";
    // The bad address is dropped as a whole. It is not cut at the semicolon to save the usable
    // beginning.
    EXPECT_EQ(platform::ReadStoreUrl(file), platform::kDefaultStoreUrl);
}

TEST(StorePageAddress, TheDesktopOpenerRunsWithoutAShellAndReportsAMissingProgram) {
    platform::SetStorePageUrl("https://store.example/cadence");
    std::string error;
    // The Unix command "true" succeeds whatever its arguments are, so the success path runs
    // without opening a browser.
    EXPECT_TRUE(platform::DesktopAppStore("true").openStorePage(error)) << error;
    EXPECT_FALSE(platform::DesktopAppStore("no-such-opener-program").openStorePage(error));
    EXPECT_NE(error.find("no-such-opener-program"), std::string::npos);
    platform::SetStorePageUrl(std::string(platform::kDefaultStoreUrl));
}

}  // namespace
