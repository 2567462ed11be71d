// A sprite atlas no frame has drawn for a while is let go and read again, unchanged, by the
// next frame that draws it.

#include <gtest/gtest.h>

#include "platform/assets/Atlas.h"
#include "platform/device/Device.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "tests/support/Pictures.h"

namespace {

using namespace platform;
using namespace testing_support;

// Frames a picture stays uploaded after its last drawing (the renderer's own setting).
constexpr int kIdleFrames = 600;

TEST(PictureRelease, AtlasNotDrawnForAWhileIsReleasedAndComesBackTheSame) {
    if (auto* why = NoPictures()) GTEST_SKIP() << why;
    auto sprite = FindSprite("Common/btn_blue");
    if (!sprite) GTEST_SKIP() << "no generated atlases";
    SetScreen({360, 780});
    std::string error;
    auto renderer = Renderer::Create(&error);
    ASSERT_TRUE(renderer) << error;
    SceneGraph& g = SceneGraph::Instance();
    g.Clear();
    Node* canvas = g.CreateRoot("Canvas");
    canvas->SetLayer(kLayerUI);
    AttachRootCanvas(canvas);
    Node* button = canvas->AddChild("button");
    button->SetLayer(kLayerUI);
    button->AddComponent<RectTransform>()->SetSizeDelta({200, 80});
    // The button is the only thing in the scene that uses a picture, so the picture count is 1
    // while its atlas is uploaded and 0 once it is released.
    button->AddComponent<Image>()->sprite = sprite;

    renderer->Render(g);
    EXPECT_EQ(renderer->Stats().pictures, 1);
    ImagePixels before;
    ASSERT_TRUE(renderer->ReadPixels(before));

    button->SetActive(false);
    // The button is hidden, so these 600 frames count as idle. The picture must survive all of
    // them and go on the 601st, which pins the limit from both sides.
    for (int i = 0; i < kIdleFrames; ++i) renderer->Render(g);
    EXPECT_EQ(renderer->Stats().pictures, 1) << "released before its time";
    renderer->Render(g);
    EXPECT_EQ(renderer->Stats().pictures, 0);

    button->SetActive(true);
    renderer->Render(g);
    EXPECT_EQ(renderer->Stats().pictures, 1);
    ImagePixels after;
    ASSERT_TRUE(renderer->ReadPixels(after));
    ASSERT_EQ(after.rgba.size(), before.rgba.size());
    EXPECT_TRUE(after.rgba == before.rgba);
    // Two black pictures would also be equal, so this checks that something is visible. Each pixel
    // adds the bitwise OR of its red, green and blue: black adds 0, and (0, 128, 1) adds 129.
    // Alpha is left out, since an opaque black pixel would otherwise count.
    size_t lit = 0;
    for (size_t i = 0; i + 3 < after.rgba.size(); i += 4)
        lit += after.rgba[i] | after.rgba[i + 1] | after.rgba[i + 2];
    EXPECT_GT(lit, 1000u) << "the button was not drawn";
    g.Clear();
}

}  // namespace
