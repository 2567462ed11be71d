#include "app/StartScene.h"

#include "frame/FPSMono.h"
#include "frame/MainScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Canvas.h"

namespace app {
namespace {

// Where the ore mine's camera stands: the rock (at 0, -3, 5) in the middle of the screen.
constexpr glm::vec3 kOreCameraPosition{0.0f, -1.0f, -9.0f};
constexpr glm::vec3 kOreCameraAngles{0.0f, 0.0f, 0.0f};

}  // namespace

void BuildStartScene(platform::SceneGraph& graph) {
    using namespace platform;
    Node* root = graph.CreateRoot("MainScript");
    auto* script = root->AddComponent<MainScript>();
    script->logEnabled = true;
    script->AdvertTest = false;
    script->BulletTest = true;

    // The run camera rig: the parent carries the rig's motion, the camera its tilt.
    Node* rig = root->AddChild("CameraParent");
    rig->SetPosition({25.0f, 4.0f, 0.5f});
    Node* mainCameraNode = rig->AddChild("MainCamera");
    mainCameraNode->SetLocalPosition({0.0f, -1.0f, -2.0f});
    mainCameraNode->SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
    auto* mainCamera = mainCameraNode->AddComponent<Camera>();
    mainCamera->fieldOfView = 90.0f;
    mainCamera->nearClip = 0.1f;
    mainCamera->farClip = 400.0f;
    mainCamera->cullingMask = ~(LayerBit(kLayerUI) | LayerBit(kLayerHideUI) | LayerBit(kLayer2DEffect));
    mainCamera->depth = 0.0f;
    auto* music = mainCameraNode->AddChild("Audio Source")->AddComponent<AudioSource>();
    music->SetLoop(true);
    mainCameraNode->AddChild("Audio Shot")->AddComponent<OneShotSource>();

    // The interface camera draws the canvas over the world.
    Node* uiCameraNode = root->AddChild("UICamera");
    uiCameraNode->SetLayer(kLayerUI);
    auto* uiCamera = uiCameraNode->AddComponent<Camera>();
    uiCamera->projection = Camera::Projection::Orthographic;
    uiCamera->cullingMask = LayerBit(kLayerUI);
    uiCamera->depth = 10.0f;
    uiCamera->clear = Camera::Clear::Depth;
    uiCamera->nearClip = -1000.0f;
    uiCamera->farClip = 1000.0f;
    Node* canvas = uiCameraNode->AddChild("Canvas");
    canvas->SetLayer(kLayerUI);
    // The interface root scales the reference resolution to the screen.
    AttachRootCanvas(canvas);

    // The menu stand's weapon lives on its own layer at (1, 4, 0.2), far from the track, and
    // is drawn over the interface by a camera of its own that looks at nothing else.
    // Set a little below the weapon, so that it shows in the upper part of the screen, above the
    // weapon shop's list.
    Node* standCameraNode = root->AddChild("StandCamera");
    standCameraNode->SetPosition({1.0f, 3.42f, -3.4f});
    auto* standCamera = standCameraNode->AddComponent<Camera>();
    standCamera->fieldOfView = 60.0f;
    standCamera->nearClip = 0.1f;
    standCamera->farClip = 50.0f;
    standCamera->cullingMask = LayerBit(kLayer2DEffect);
    standCamera->depth = 20.0f;
    standCamera->clear = Camera::Clear::Depth;

    // The ore mine's rock and hammer, drawn over its screen: the rock in the middle, between
    // the weapon rows and the strike button, the hammer above it.
    Node* oreCameraNode = root->AddChild("OreCamera");
    oreCameraNode->SetPosition(kOreCameraPosition);
    oreCameraNode->SetLocalEulerAngles(kOreCameraAngles);
    auto* oreCamera = oreCameraNode->AddComponent<Camera>();
    oreCamera->fieldOfView = 60.0f;
    oreCamera->nearClip = 0.1f;
    oreCamera->farClip = 50.0f;
    // The strike's burst of gems (an effect at the rock) shows through it too; the run's effects
    // are far from its view.
    oreCamera->cullingMask = LayerBit(kLayerOre) | LayerBit(kLayer3DEffect);
    oreCamera->depth = 15.0f;
    oreCamera->clear = Camera::Clear::Depth;

    // The frame-rate counter is for developers (--fps): players never see it over the coins.
    Node* logViewer = root->AddChild("LogViewer");
    logViewer->AddComponent<FPSMono>()->SetEnabled(false);
}

}  // namespace app
