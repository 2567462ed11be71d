#pragma once
// A booted game whose weapon, scenery and effect managers start fresh in every test.

#include <gtest/gtest.h>

#include <memory>

#include "player/EffectMgr.h"
#include "player/PreviewEquip.h"
#include "player/SceneMgr.h"
#include "tests/support/TestSupport.h"

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWorld();
        game = std::make_unique<testing_support::BootedGame>();
    }
    void TearDown() override {
        game.reset();
        ResetWorld();
    }
    static void ResetWorld() {
        EffectMgr::ResetInstance();
        SceneMgr::ResetInstance();
        PreviewEquip::ResetInstance();
        SceneConst::SetPanDingXianZ(0.0f);
    }

    std::unique_ptr<testing_support::BootedGame> game;
};
