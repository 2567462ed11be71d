// Buttons, toggles and sliders through the input router.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/uikit/Button.h"
#include "platform/uikit/ScrollRect.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Toggle.h"
#include "tests/uikit/UiStage.h"

namespace {

using namespace uikit_test;

// gtest builds a new fixture for each TEST_F, so no test sees nodes or presses left on another
// test's stage.
struct WidgetTest : ::testing::Test {
    UiStage stage;
};

TEST_F(WidgetTest, ButtonClicksOnReleaseOverItWhileInteractable) {
    Node* node = stage.Panel(stage.canvas, "Btn", {0, 0}, {200, 100});
    auto* button = node->AddComponent<Button>();
    auto* image = node->GetComponent<Image>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    stage.Layout();
    // The panel is centred on the canvas origin and reaches 100 to each side and 50 up and down,
    // so {0, 0} hits its middle while {300, 300} below misses it.
    const glm::vec2 at = UiStage::Screen({0, 0});

    stage.Press(at);
    EXPECT_TRUE(button->IsPressed());
    // Only the direction of the tint is checked, so its exact shade can change without breaking
    // this test.
    EXPECT_LT(image->color.r, 1.0f);  // pressed tint
    stage.Release(at);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->color, glm::vec4(1.0f));  // tint taken off

    // Released elsewhere: no click.
    stage.Press(at);
    stage.Release(UiStage::Screen({300, 300}));
    EXPECT_EQ(clicks, 1);

    // Disabling has to fade the image at once, with no input event in between, and enabling has to
    // bring back the exact white.
    button->SetInteractable(false);
    EXPECT_LT(image->color.a, 1.0f);
    stage.Tap(at);
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    EXPECT_EQ(image->color, glm::vec4(1.0f));
    stage.Tap(at);
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, AGameColourSetWhilePressedStays) {
    Node* node = stage.Panel(stage.canvas, "Btn", {0, 0}, {200, 100});
    node->AddComponent<Button>();
    auto* image = node->GetComponent<Image>();
    stage.Layout();
    stage.Press(UiStage::Screen({0, 0}));
    // This replaces the pressed tint, so the release must neither put back the earlier white nor
    // alter the red.
    image->color = {1, 0, 0, 1};
    stage.Release(UiStage::Screen({0, 0}));
    EXPECT_EQ(image->color, glm::vec4(1, 0, 0, 1));
}

TEST_F(WidgetTest, DraggingAButtonInsideAScrollViewScrollsInsteadOfClicking) {
    Node* scroll = stage.Panel(stage.canvas, "Scroll", {0, 0}, {400, 400});
    Node* viewport = stage.Panel(scroll, "Viewport", {0, 0}, {400, 400});
    // The content is 800 taller than its viewport, which gives the drag room to scroll.
    Node* content = stage.Panel(viewport, "Content", {0, 0}, {400, 1200}, false);
    auto* sr = scroll->AddComponent<ScrollRect>();
    sr->horizontal = false;
    Node* btnNode = stage.Panel(content, "Btn", {0, 0}, {200, 100});
    auto* button = btnNode->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    stage.Layout();
    const glm::vec2 at = UiStage::Screen({0, 0});
    stage.Press(at);
    // Forty pixels pass the drag threshold, so the scroll view takes the press over and the button
    // lets go before the release.
    stage.Move(at + glm::vec2(0, 40));
    EXPECT_TRUE(sr->Dragging());
    EXPECT_FALSE(button->IsPressed());
    stage.Release(at + glm::vec2(0, 40));
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(sr->ContentPosition().y, 40.0f, 0.01f);
    // A small wobble under the threshold is still a click.
    stage.Press(at + glm::vec2(0, 40));
    // The button's centre moved by 40 with the content, so the press above starts on it. The move
    // of (3, 4) is 5 pixels long and stays under the threshold.
    stage.Move(at + glm::vec2(3, 44));
    stage.Release(at + glm::vec2(3, 44));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, ToggleFlipsAndShowsItsGraphics) {
    Node* node = stage.Panel(stage.canvas, "Switch", {0, 0}, {200, 100});
    Node* on = stage.Panel(node, "On", {0, 0}, {50, 50});
    Node* off = stage.Panel(node, "Off", {0, 0}, {50, 50});
    // Both graphics cover the spot that is tapped; without raycasts on them the tap goes to the
    // toggle's own node.
    on->GetComponent<Image>()->raycastTarget = false;
    off->GetComponent<Image>()->raycastTarget = false;
    auto* toggle = node->AddComponent<Toggle>();
    toggle->graphic.SetPath("On");
    toggle->offGraphic.SetPath("Off");
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    // Brings both graphics in line with the starting value, which is on, before any input has
    // arrived.
    toggle->UpdateVisuals();
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
    stage.Layout();
    stage.Tap(UiStage::Screen({0, 0}));
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
    toggle->SetIsOnWithoutNotify(true);
    // The tap is the one change reported; the silent set back to true adds no entry.
    EXPECT_EQ(seen, std::vector<bool>{false});
}

TEST_F(WidgetTest, SliderClampsAndRoundsWholeNumbers) {
    struct Case {
        float min, max;
        bool whole;
        float set, want;
    };
    // A half rounds up, 22.5 to 23. With whole numbers the result must also lie inside fractional
    // limits: in 0.5..3.5, 9 clamps to 3.5, yet the answer is 3, since 4 would be out of range.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3.0f, 0.0f},     {0, 1, false, 7.0f, 1.0f},
        {1, 50, true, 22.4f, 22.0f}, {1, 50, true, 22.5f, 23.0f},    {1, 50, true, 0.2f, 1.0f},
        {1, 50, true, 99.0f, 50.0f}, {0.5f, 3.5f, true, 0.0f, 1.0f}, {0.5f, 3.5f, true, 9.0f, 3.0f},
        {-10, 10, false, NAN, 0.0f},  // ignored: stays at its start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.whole ? " whole " : " ") << c.set);
        // A new slider for each row keeps one row's value out of the next. The NAN row depends on
        // this, because it expects the untouched starting value.
        Slider s;
        s.SetMaxValue(c.max);
        s.SetMinValue(c.min);
        s.SetWholeNumbers(c.whole);
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.Value(), c.want);
    }
}

TEST_F(WidgetTest, SliderFollowsPressAndDragAndReportsChanges) {
    Node* node = stage.Panel(stage.canvas, "Slider", {0, 0}, {400, 40});
    Node* fillArea = stage.Panel(node, "Fill Area", {0, 0}, {400, 40}, false);
    Node* fill = stage.Panel(fillArea, "Fill", {0, 0}, {0, 0});
    // Both anchors start at the left edge, so the fill has no width until the slider moves the
    // right one.
    fill->GetComponent<RectTransform>()->SetAnchors({0, 0}, {0, 1});
    Node* area = stage.Panel(node, "Handle Slide Area", {0, 0}, {400, 40}, false);
    stage.Panel(area, "Handle", {0, 0}, {20, 40});
    auto* slider = node->AddComponent<Slider>();
    slider->fillRect.SetPath("Fill Area/Fill");
    slider->handleRect.SetPath("Handle Slide Area/Handle");
    slider->SetMaxValue(40);
    slider->SetMinValue(0);
    slider->SetWholeNumbers(true);
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    stage.Layout();

    // The slider spans -200 to 200, so x = 100 is (100 + 200) / 400 = 0.75 of the way, and 0.75 *
    // 40 = 30. In the same way x = -150 gives 0.125 * 40 = 5.
    stage.Press(UiStage::Screen({100, 0}));  // three quarters along
    EXPECT_FLOAT_EQ(slider->Value(), 30.0f);
    stage.Move(UiStage::Screen({-150, 0}));
    EXPECT_FLOAT_EQ(slider->Value(), 5.0f);
    stage.Move(UiStage::Screen({-900, 0}));  // past the end
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    stage.Release(UiStage::Screen({-900, 0}));
    // One entry for each change of value: the release at the place of the last move reports
    // nothing more.
    EXPECT_EQ(seen, (std::vector<float>{30.0f, 5.0f, 0.0f}));
    // The visuals follow the value.
    slider->SetValue(10.0f);
    // 10 of 40 is a quarter, which the fill shows as its right anchor and the handle as its
    // position.
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->AnchorMax().x, 0.25f);
    auto* handle = area->Find("Handle")->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(handle->AnchorMin().x, 0.25f);
    // Not interactable: presses change nothing.
    slider->SetInteractable(false);
    // On a live slider this tap would give (190 + 200) / 400 * 40 = 39, so a value still at 10
    // shows that the tap was ignored.
    stage.Tap(UiStage::Screen({190, 0}));
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
}

}  // namespace
