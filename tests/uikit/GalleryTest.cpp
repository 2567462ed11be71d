// The widget gallery template: every widget kind read from a template, working after
// instantiation, and drawn by the preview tool.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/assets/ImageFile.h"
#include "platform/assets/Template.h"
#include "platform/store/Paths.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Carousel.h"
#include "platform/uikit/EventTrigger.h"
#include "platform/uikit/RecyclingList.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Toggle.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/Pictures.h"
#include "tests/uikit/UiStage.h"

namespace {

using namespace uikit_test;
using namespace testing_support;

// The folder setup and the template cache are global and outlive a test, so both are set on entry
// and replaced on exit.
class GalleryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Folders folders = DefaultFolders();
        folders.data = dir_.Path();
        folders.resourceRoots.insert(folders.resourceRoots.begin(),
                                     std::filesystem::path(CADENCE_TEST_DATA) / "uikit");
        std::string error;
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(InitFolders(folders, &error)) << error;
        // Without this, a template cached under the earlier folders could be reused.
        ClearTemplateCache();
    }
    void TearDown() override {
        ClearTemplateCache();
        // Starting again from the defaults drops the extra resource root that SetUp inserted.
        Folders folders = DefaultFolders();
        folders.data = dir_.Path() / "after";
        std::string error;
        InitFolders(folders, &error);
    }
    testing_support::TempDir dir_;
};

// Walks one instantiated template widget by widget. Taps are given in canvas units from the centre
// with y up, and UiStage::Screen converts them, so they must match the positions in the template.
TEST_F(GalleryTest, EveryWidgetKindLoadsAndWorks) {
    UiStage stage;
    // Capturing starts before the load so that messages logged while the template is parsed are
    // seen too.
    testing_support::LogCapture log;
    auto tmpl = LoadTemplate("Prefabs/Test/WidgetGallery");
    ASSERT_TRUE(tmpl);
    EXPECT_EQ(tmpl->ErrorCount(), 0);
    Node* ui = tmpl->Instantiate(stage.canvas);
    ASSERT_TRUE(ui);
    stage.Layout();
    EXPECT_FALSE(log.Contains("no loader for component kind"));
    EXPECT_TRUE(ui->GetComponent<GraphicRaycaster>());

    auto* button = ui->Find("Button")->GetComponent<Button>();
    ASSERT_TRUE(button);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    stage.Tap(UiStage::Screen({0, 560}));
    EXPECT_EQ(clicks, 1);

    auto* toggle = ui->Find("Toggle")->GetComponent<Toggle>();
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->IsOn());
    stage.Tap(UiStage::Screen({0, 430}));
    EXPECT_FALSE(toggle->IsOn());
    // Switching off must also deactivate the node that shows the checked state, not just change
    // the value.
    EXPECT_FALSE(ui->Find("Toggle/On")->ActiveSelf());

    auto* slider = ui->Find("Slider")->GetComponent<Slider>();
    ASSERT_TRUE(slider);
    EXPECT_FLOAT_EQ(slider->Value(), 22.0f);
    EXPECT_TRUE(slider->WholeNumbers());
    // A single tap on the track, without a drag, moves the value from 22 to 50.
    stage.Tap(UiStage::Screen({250, 300}));
    EXPECT_FLOAT_EQ(slider->Value(), 50.0f);

    auto* scroll = ui->Find("Scroll View")->GetComponent<ScrollRect>();
    ASSERT_TRUE(scroll);
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_EQ(scroll->Content(), ui->Find("Scroll View/Viewport/Content"));

    auto* list = ui->Find("List")->GetComponent<RecyclingList>();
    ASSERT_TRUE(list);
    list->SetTotalCount(100);
    // 380 / 70 is about 5.43, which rounds up to 6, and one more makes 7. The total of 100 does
    // not enter into it, since rows are reused.
    EXPECT_EQ(list->CreatedRowCount(), 7);  // ceil(380 / 70) + 1

    auto* carousel = ui->Find("Carousel")->GetComponent<Carousel>();
    ASSERT_TRUE(carousel);
    EXPECT_FLOAT_EQ(carousel->cellWidth, 194.0f);

    auto* area = ui->Find("Area")->GetComponent<EventTrigger>();
    ASSERT_TRUE(area);
    int downs = 0;
    area->onPointerDown.AddListener([&] { ++downs; });
    stage.Press(UiStage::Screen({0, -560}));
    // Checked before the release, so the count can come only from the press.
    EXPECT_EQ(downs, 1);
    stage.Release(UiStage::Screen({0, -560}));
}

// Each of the three children carries one fault: a minimum above the maximum, a list with no
// settings, and an unknown movement type. The parse still returns a template and counts one error
// per fault, so a bad widget does not cost the whole screen.
TEST_F(GalleryTest, MalformedWidgetsAreLeftOutAndNamed) {
    // No UiStage is built here, so the test starts the toolkit itself before parsing.
    InitUiToolkit();
    testing_support::LogCapture log;
    std::string error;
    auto t = ParseTemplate(R"({"name": "R", "children": [
        {"name": "S", "components": [{"type": "slider", "min": 5, "max": 1}]},
        {"name": "L", "components": [{"type": "list"}]},
        {"name": "C", "components": [{"type": "scroll", "movementType": "bouncy"}]}]})",
                           "Test/Bad", &error);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->ErrorCount(), 3);
    EXPECT_FALSE(t->Prototype().Find("S")->GetComponent<Slider>());
    EXPECT_TRUE(log.Contains("Test/Bad"));
}

TEST(GalleryPicture, PreviewDrawsEveryWidget) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    testing_support::TempDir dir;
    std::filesystem::path out = dir.Path() / "gallery.png";
    std::string cmd = std::string(CADENCE_BINARY_DIR) +
                      "/tools/preview/cadence-preview Prefabs/Test/WidgetGallery --assets " +
                      CADENCE_TEST_DATA + "/uikit --size 720x1560 --out " + out.string();
    // Must succeed before the picture is read; on failure the full command is printed so it can be
    // run by hand.
    ASSERT_EQ(RunWithoutLeakCheck(cmd), 0) << cmd;
    auto img = ReadPng(out);
    ASSERT_TRUE(img);
    // The size is fixed because the spots below are measured from its centre, (360, 780).
    ASSERT_EQ(img->width, 720);
    ASSERT_EQ(img->height, 1560);
    // Each widget's authored colour covers most of a box at its centre (top-left origin).
    struct Spot {
        const char* name;
        int x, y;  // canvas units from the centre, y up
        int r, g, b;
    };
    const Spot spots[] = {
        {"button", -100, 545, 0x3a, 0x86, 0xf0},         {"toggle on", -125, 430, 0x7b, 0xd6, 0x4a},
        {"slider fill", -200, 300, 0xf2, 0x9b, 0x30},    {"scroll row", -290, 170, 0xe8, 0x4a, 0x4a},
        {"carousel cell", -263, -300, 0xe8, 0x4a, 0x4a}, {"touch area", -120, -575, 0xe2, 0x4a, 0xd1}};
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.name);
        // Image y runs down while canvas y runs up, hence the subtraction: the button spot (-100,
        // 545) lands on pixel (260, 235).
        int cx = 360 + s.x, cy = 780 - s.y, total = 16 * 16;
        int n = CountPixels(*img, {cx - 8, cy - 8, cx + 8, cy + 8}, [&](int r, int g, int b) {
            // The three channel differences are summed, so a pixel may be off by at most 39 in
            // total, which leaves room for slight blending.
            return std::abs(r - s.r) + std::abs(g - s.g) + std::abs(b - s.b) < 40;
        });
        // More than 192 of the 256 pixels must match, so a label or an edge crossing the box does
        // not fail the test.
        EXPECT_GT(n, total * 3 / 4);
    }
}

}  // namespace
