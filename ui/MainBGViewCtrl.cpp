#include "ui/MainBGViewCtrl.h"

#include <string>

#include "frame/AtlasMgr.h"
#include "frame/CommonComs.h"
#include "frame/TimeMgr.h"
#include "gameplay/GameLogic.h"
#include "platform/core/Log.h"
#include "platform/uikit/Image.h"
#include "player/CameraLogic.h"
#include "player/NoviceGuide.h"
#include "player/PlayerLogic.h"
#include "player/SceneMgr.h"
#include "ui/SettingViewCtrl.h"

namespace {

void EnableImages(bool on) {
    if (CommonComs::MainImage1) CommonComs::MainImage1->SetEnabled(on);
    if (CommonComs::MainImage2) CommonComs::MainImage2->SetEnabled(on);
}

// Back from the settings the music is still playing: it is not restarted.
bool SettingsOpen() { return SettingViewCtrl::HasInstance() && SettingViewCtrl::Instance()->IsSettingWnd; }

}  // namespace

MainBGViewCtrl::MainBGViewCtrl() { BuildEffect(); }

void MainBGViewCtrl::BuildEffect() {
    mainBGEffect_ = std::make_shared<MainBGEffect>();
    mainBGEffect_->Init();
    builtOn_ = CommonComs::MainImage2;
    // The scheduler keeps its registrations for good; the effect is reached weakly.
    if (auto* time = Utils::Time::TimeMgr::Instance()) {
        std::weak_ptr<MainBGEffect> effect = mainBGEffect_;
        time->AddEvent(Utils::Time::TimeState::Share, [effect](int32_t, float ms) {
            if (auto e = effect.lock()) e->Update(ms);
        });
    }
}

bool MainBGViewCtrl::HasSprite() const { return CommonComs::MainImage1 && CommonComs::MainImage1->sprite; }

void MainBGViewCtrl::Open() {
    // A new start scene (a second boot in one process) needs its own decoration.
    if (builtOn_ != CommonComs::MainImage2) BuildEffect();
    open_ = true;
    EnableImages(true);
    SceneMgr::Instance()->ChangeSceneAsyc("EmptyScene", nullptr);
    PlayerLogic::Instance()->HideBullet();
    CameraLogic::Instance()->ResetCamera();
    mainBGEffect_->SetState(true);
    if (NoviceGuide::Instance()->IsNoviceGuide() || SettingsOpen()) return;
    PlayBGMusic();
}

void MainBGViewCtrl::Close() {
    open_ = false;
    EnableImages(false);
    mainBGEffect_->SetState(false);
}

void MainBGViewCtrl::PlayBGMusic() {
    // A clip that arrives after a run has started stays silent.
    music_.Play([] { return GameLogic::Instance()->State() == GameState::Wind; });
}

void MainBGViewCtrl::ChangeSprite(int index) {
    const std::string name = "bg" + std::to_string(index);
    auto sprite = AtlasMgr::Instance()->GetMainSprite(name);
    if (!sprite) {
        platform::Logf(platform::LogLevel::Warning, "menu", "the main atlas has no {}", name);
        return;
    }
    if (CommonComs::MainImage1) CommonComs::MainImage1->sprite = sprite;
    if (CommonComs::MainImage2) CommonComs::MainImage2->sprite = sprite;
}
