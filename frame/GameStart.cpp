#include "frame/GameStart.h"

#include "config/LanguageMgr.h"
#include "economy/EquipViewCtrl.h"
#include "economy/SingInViewCtrl.h"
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
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/scene/Camera.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/GraphicRaycaster.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "player/NoviceGuide.h"
#include "player/PlayerLogic.h"
#include "save/AppSetDataCtrl.h"
#include "save/LogEventDataCtrl.h"
#include "services/AdvertMgr.h"
#include "services/AnalyticsMgr.h"
#include "ui/MainViewCtrl.h"
#include "ui/SettingViewCtrl.h"
#include "ui/SongViewCtrl.h"

namespace {

// A missing node is logged as an error but does not stop the boot; the caller receives null.
platform::Node* Require(const char* path) {
    platform::Node* node = platform::SceneGraph::Instance().FindByPath(path);
    if (!node) platform::Logf(platform::LogLevel::Error, "boot", "the start scene has no {}", path);
    return node;
}

}  // namespace

void GameStart::CreationPhase() {
    // Looked up directly, because CommonComs::MainObj is not set until AddScripts runs.
    platform::Node* root = platform::SceneGraph::Instance().FindByPath("MainScript");
    auto* script = root ? root->GetComponent<MainScript>() : nullptr;
    // Comes before AppConstSet so that the device line logged there already obeys the switch.
    // Without the script, logging is off.
    platform::SetLogEnabled(script ? script->logEnabled : false);
    AppSet::AppConstSet();
    AddScripts();
    AppLayers::InitLayers();
    InitLanguage();
}

void GameStart::AddScripts() {
    CommonComs::MainObj = Require("MainScript");
    CommonComs::MainObj->AddComponent<DontDestoryOnLoadScript>();
    // The constructor registers this component as the runner behind IEnumeratorMgr::Instance.
    // Before this line Instance returns null, and the static scene and song loads return without
    // doing anything or calling back.
    CommonComs::MainObj->AddComponent<IEnumeratorMgr>();
    CommonComs::MainObj->AddComponent<Utils::Time::TimeMgr>();
}

void GameStart::InitLanguage() { LanguageMgr::Instance()->SetSystemLanguage(); }

void GameStart::StartPhase() {
    AddRoot();
    InitSDK();
    InitDefaultWind();
    // Follows InitDefaultWind, which has opened the menu and, for a new player, closed it again
    // before the tutorial song is requested.
    CheckNoviceGuide();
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
    // The canvas keeps the reference width and follows the screen's shape, or on a screen
    // shorter than the reference shape keeps its height and widens.
    if (auto* canvas = CommonComs::CanvasRoot->GetComponent<platform::Canvas>()) {
        // Stored before the roots are built, since SpecialRoot sizes its node from these values. A
        // canvas of 720 by 1600 makes RealHeightScale 1600 / 1560, about 1.03. With no Canvas
        // component the reference size stays.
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
    // Needs AppLayers::InitLayers to have run; before that, UI would still be 0.
    second->SetLayer(AppLayers::UI);
    second->AddComponent<platform::Canvas>();
}

void GameStart::SpecialRoot() {
    CommonComs::TipsImage = RootTools::CreateImage(CommonComs::SecondUIRoot);
    // The dimming behind a pop-up: the night blue, see-through.
    CommonComs::TipsImage->color = {0.086f, 0.102f, 0.169f, 0.75f};
    platform::Node* moveRoot = RootTools::CreatCanvasChildRoot("UICanMoveRoot");
    CommonComs::UICanMoveRoot = moveRoot;
    moveRoot->AddComponent<platform::RectTransform>()->SetSize(
        {AppConstant::CanvasWidth, AppConstant::CanvasHeight});
    moveRoot->AddComponent<platform::Canvas>();
    platform::AttachRaycaster(moveRoot);
    CommonComs::CanMoveImage = RootTools::CreateImage(moveRoot);
    // Alpha 0 keeps the image invisible while it remains a raycast target, so it can receive
    // touches without being seen.
    CommonComs::CanMoveImage->color = {1.0f, 1.0f, 1.0f, 0.0f};
    CommonComs::CanMoveImage->raycastTarget = true;
}

void GameStart::InitSDK() {
    // Placed above the exclusion check, so analytics starts on excluded devices as well.
    AnalyticsMgr::Instance()->InitAnalytics();
    // An excluded device never starts the ads service.
    if (AppSet::IsExcludedDevice) return;
    // Initialised before the interstitial is preloaded through the same manager. The exclusion
    // flag tested above is set by AppConstSet in the creation phase.
    AdvertMgr::Instance()->InitAdvert(false);
    AdvertMgr::Instance()->PrelodInterstitial();
}

void GameStart::InitDefaultWind() {
    GameLogic::Instance()->SetState(GameState::Wind);
    // Made once here so that the first visit finds the screen ready; silently, as the menu
    // opens it.
    SettingViewCtrl::Instance()->OpenFrom();
    SettingViewCtrl::Instance()->CloseFrom();
    // Made, not visited: the menu music must not wait for a return from the settings.
    SettingViewCtrl::Instance()->IsSettingWnd = false;
    MainViewCtrl::Instance()->Play = false;
    EquipViewCtrl::Instance()->OpenFrom();
    EquipViewCtrl::Instance()->CloseFrom();
    SongViewCtrl::Instance()->OpenFrom();
    SongViewCtrl::Instance()->CloseFrom();
    MainViewCtrl::Instance()->OpenFrom();
    if (NoviceGuide::Instance()->IsNoviceGuide()) {
        // The tutorial run comes first; the menu waits behind it. The menu's backdrop stays
        // until the run screen opens over the loaded track (the run screen closes it): without
        // it the frames while the track loads would show the bare hand on black.
        MainViewCtrl::Instance()->CloseFrom();
        if (AppSet::memorySize == MemorySize::LessThree || AppSet::memorySize == MemorySize::LessOne)
            AppSetDataCtrl::Instance()->SetSoundAndVibration(0, 1, false);
    }
    LogEventDataCtrl::Instance()->LogPlayCountAtSceondDay();
    // The sources exist now: they take the stored volumes, the song clock the tuned offset.
    AppSetDataCtrl::Instance()->ApplyAudio();
}

// The tutorial takes precedence: a new player is not shown the sign-in during this boot, even if a
// claim is due. When neither applies, the menu simply stays open.
void GameStart::CheckNoviceGuide() {
    if (NoviceGuide::Instance()->IsNoviceGuide()) {
        NoviceGuide::Instance()->PlaySong();
    } else if (SingInViewCtrl::CanSingIn()) {
        SingInViewCtrl::Instance()->OpenFrom();
    }
}

void GameStart::InitScript() {
    // Runs after CheckNoviceGuide, so for a new player PlaySong has already been called by this
    // point.
    PlayerLogic::Instance()->Init();
    GameLogic::Instance();
}
