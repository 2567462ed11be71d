#include "frame/GameStart.h"

#include "config/LanguageMgr.h"
#include "frame/AppConstant.h"
#include "frame/AppLayers.h"
#include "frame/AppSet.h"
#include "frame/CommonComs.h"
#include "frame/DontDestoryOnLoadScript.h"
#include "frame/IEnumeratorMgr.h"
#include "frame/MainScript.h"
#include "frame/RootTools.h"
#include "frame/TimeMgr.h"
#include "gameplay/GameLogic.h"
#include "player/PlayerLogic.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/scene/Camera.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/GraphicRaycaster.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"

namespace {

platform::Node* Require(const char* path) {
    platform::Node* node = platform::SceneGraph::Instance().FindByPath(path);
    if (!node) platform::Logf(platform::LogLevel::Error, "boot", "the start scene has no {}", path);
    return node;
}

}  // namespace

void GameStart::CreationPhase() {
    platform::Node* root = platform::SceneGraph::Instance().FindByPath("MainScript");
    auto* script = root ? root->GetComponent<MainScript>() : nullptr;
    platform::SetLogEnabled(script ? script->logEnabled : false);
    AppSet::AppConstSet();
    AddScripts();
    AppLayers::InitLayers();
    InitLanguage();
}

void GameStart::AddScripts() {
    CommonComs::MainObj = Require("MainScript");
    CommonComs::MainObj->AddComponent<DontDestoryOnLoadScript>();
    CommonComs::MainObj->AddComponent<IEnumeratorMgr>();
    CommonComs::MainObj->AddComponent<Utils::Time::TimeMgr>();
}

void GameStart::InitLanguage() { LanguageMgr::Instance()->SetSystemLanguage(); }

void GameStart::StartPhase() {
    AddRoot();
    InitDefaultWind();
    InitScript();
}

void GameStart::AddRoot() {
    CommonComs::MainScript = CommonComs::MainObj->GetComponent<MainScript>();
    platform::Node* mainCamera = Require("MainScript/CameraParent/MainCamera");
    CommonComs::MainCamera = mainCamera ? mainCamera->GetComponent<platform::Camera>() : nullptr;
    CommonComs::AudioObj = Require("MainScript/CameraParent/MainCamera/Audio Source");
    CommonComs::AudioShotObj = Require("MainScript/CameraParent/MainCamera/Audio Shot");
    CommonComs::AudioSour =
        CommonComs::AudioObj ? CommonComs::AudioObj->GetComponent<platform::AudioSource>() : nullptr;
    CommonComs::AudioShot = CommonComs::AudioShotObj
                                ? CommonComs::AudioShotObj->GetComponent<platform::OneShotSource>()
                                : nullptr;
    platform::Node* uiCamera = platform::SceneGraph::Instance().Find("UICamera");
    CommonComs::UICamera = uiCamera ? uiCamera->GetComponent<platform::Camera>() : nullptr;
    CommonComs::CanvasRoot = Require("MainScript/UICamera/Canvas");
    CommonComs::LogViewer = CommonComs::MainObj->Find("LogViewer");

    CommonComs::CanvasRectTran = CommonComs::CanvasRoot->GetComponent<platform::RectTransform>();
    // The canvas keeps the reference width and follows the screen's shape.
    if (auto* canvas = CommonComs::CanvasRoot->GetComponent<platform::Canvas>()) {
        const glm::vec2 size = canvas->CanvasSize();
        AppConstant::CanvasWidth = size.x;
        AppConstant::CanvasHeight = size.y;
    }

    CommonComs::MainUIRoot = RootTools::CreatCanvasChildRoot("MainUIRoot");
    CreateMainImage();
    CommonComs::SecondUIRoot = RootTools::CreatCanvasChildRoot("TipsUIRoot");
    CommonComs::TripleUIRoot = RootTools::CreatCanvasChildRoot("TripleUIRoot");
    SpecialRoot();
    RootTools::Create3DEffectRoot();
    RootTools::Create2DEffectRoot();
}

void GameStart::CreateMainImage() {
    CommonComs::MainImage1 = RootTools::CreateImage(CommonComs::MainUIRoot);
    CommonComs::MainImage1->raycastTarget = false;
    CommonComs::MainImage2 = RootTools::CreateImage(CommonComs::MainUIRoot);
    CommonComs::MainImage2->raycastTarget = false;
    platform::Node* second = CommonComs::MainImage2->GetNode();
    second->SetLayer(AppLayers::UI);
    second->AddComponent<platform::Canvas>();
}

void GameStart::SpecialRoot() {
    CommonComs::TipsImage = RootTools::CreateImage(CommonComs::SecondUIRoot);
    platform::Node* moveRoot = RootTools::CreatCanvasChildRoot("UICanMoveRoot");
    CommonComs::UICanMoveRoot = moveRoot;
    moveRoot->AddComponent<platform::RectTransform>()->SetSize(
        {AppConstant::CanvasWidth, AppConstant::CanvasHeight});
    moveRoot->AddComponent<platform::Canvas>();
    platform::AttachRaycaster(moveRoot);
    CommonComs::CanMoveImage = RootTools::CreateImage(moveRoot);
    CommonComs::CanMoveImage->color = {1.0f, 1.0f, 1.0f, 0.0f};
    CommonComs::CanMoveImage->raycastTarget = true;
}

void GameStart::InitDefaultWind() { GameLogic::Instance()->SetState(GameState::Wind); }

void GameStart::InitScript() {
    PlayerLogic::Instance()->Init();
    GameLogic::Instance();
}
