#pragma once
// A bare interface stage for widget tests: an orthographic interface camera drawing a root
// canvas on a 720 × 1560 screen (one canvas unit = one pixel, canvas origin at the screen
// centre), and pointer steps sent straight to the input router.

#include <glm/glm.hpp>

#include <string>

#include "platform/backend/Pointer.h"
#include "platform/device/Device.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/GraphicRaycaster.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/UiInput.h"
#include "platform/uikit/UiLayout.h"
#include "tests/support/TestSupport.h"

namespace uikit_test {

using namespace platform;

class UiStage {
  public:
    UiStage() {
        testing_support::ResetEngine();
        ResetUiPointer();
        SetScreen({720, 1560});
        Node* root = SceneGraph::Instance().CreateRoot("Stage");
        Node* camNode = root->AddChild("UICamera");
        camNode->SetLayer(kLayerUI);
        camera = camNode->AddComponent<Camera>();
        camera->projection = Camera::Projection::Orthographic;
        camera->cullingMask = LayerBit(kLayerUI);
        canvas = camNode->AddChild("Canvas");
        canvas->SetLayer(kLayerUI);
        AttachRootCanvas(canvas);
        AttachRaycaster(canvas);
        InitUiToolkit();
    }
    ~UiStage() {
        ResetUiPointer();
        SceneGraph::Instance().Clear();
    }

    // A point-anchored rectangle at `pos` (canvas units from the parent's centre).
    Node* Panel(Node* parent, const std::string& name, glm::vec2 pos, glm::vec2 size, bool image = true) {
        Node* n = parent->AddChild(name);
        n->SetLayer(kLayerUI);
        auto* rt = n->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        if (image) n->AddComponent<Image>();
        return n;
    }
    void Layout() { LayoutCanvasTree(canvas); }

    // Canvas point (from the canvas centre) to screen pixels.
    static glm::vec2 Screen(glm::vec2 canvasPoint) { return canvasPoint + glm::vec2(360.0f, 780.0f); }

    void Press(glm::vec2 screen) { Send(true, true, false, screen); }
    void Move(glm::vec2 screen) { Send(false, true, false, screen); }
    void Release(glm::vec2 screen) { Send(false, false, true, screen); }
    void Tap(glm::vec2 screen) {
        Press(screen);
        Release(screen);
    }
    // A frame with the wheel turned over `screen`, the pointer up.
    void Wheel(glm::vec2 screen, float notches) {
        PointerState s;
        s.position = screen;
        s.wheel = notches;
        ProcessUiPointer(s);
    }
    // A frame of widget motion.
    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) UpdateUiWidgets(dt);
    }

    Camera* camera = nullptr;
    Node* canvas = nullptr;

  private:
    static void Send(bool pressed, bool held, bool released, glm::vec2 at) {
        PointerState s;
        s.pressed = pressed;
        s.held = held;
        s.released = released;
        s.position = at;
        ProcessUiPointer(s);
    }
};

}  // namespace uikit_test
