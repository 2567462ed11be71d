#pragma once
// A booted game with fresh player-side singletons, and a stand-in weapon model (the root with
// the "BulletChild/BulletGrandson" chain) so drags and hits have a hit point to use.

#include <glm/vec3.hpp>

#include <memory>

#include "frame/CommonComs.h"
#include "frame/PoolMgr.h"
#include "gameplay/BlockLogic.h"
#include "platform/scene/Node.h"
#include "player/Bullet.h"
#include "player/CameraLogic.h"
#include "player/GoldLogic.h"
#include "player/PlayerLogic.h"
#include "player/UIGoldLogic.h"
#include "tests/support/TestSupport.h"

namespace player_test {

// Pools and singletons made in an earlier test hold objects of a torn-down scene.
inline void ResetPlayerSingletons() {
    PoolMgr::ResetInstance();
    BlockLogic::ResetInstance();
    PlayerLogic::ResetInstance();
    CameraLogic::ResetInstance();
    GoldLogic::ResetInstance();
    UIGoldLogic::ResetInstance();
}

struct Game {
    // Fresh objects before the boot, so the boot's own set-up (the player's Init) is theirs.
    Game() {
        ResetPlayerSingletons();
        booted = std::make_unique<testing_support::BootedGame>();
    }
    ~Game() {
        ResetPlayerSingletons();
        booted.reset();
    }
    std::unique_ptr<testing_support::BootedGame> booted;
};

// Gives `bullet` a bare model under the main object, with its hit point at the root.
inline void GiveModel(Bullet& bullet, const glm::vec3& pos) {
    platform::Node* root = CommonComs::MainObj->AddChild("TestBullet");
    platform::Node* son = root->AddChild("BulletChild");
    platform::Node* grandSon = son->AddChild("BulletGrandson");
    bullet.GamObj = root->Handle();
    bullet.Son = son->Handle();
    bullet.grandSon = grandSon->Handle();
    root->SetPosition(pos);
}

}  // namespace player_test
