#pragma once
// The booted game on the headless backend with the run screen and the revive offer made
// fresh for each test, taps on their widgets by node path, and the events file.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameRunData.h"
#include "platform/analytics/Analytics.h"
#include "platform/backend/headless/HeadlessTap.h"
#include "platform/scene/Node.h"
#include "save/UserDataCtrl.h"
#include "tests/ui/UiGame.h"
#include "ui/AccountViewCtrl.h"
#include "ui/DiedViewCtrl.h"
#include "ui/GameRunViewCtrl.h"

namespace runscreen_test {

inline constexpr const char* kRunRoot = "MainScript/UICamera/Canvas/MainUIRoot/GameRunView/";
inline constexpr const char* kDiedRoot = "MainScript/UICamera/Canvas/TipsUIRoot/DiedView/";

template <typename C>
void Dispose() {
    if (C::HasInstance()) C::Instance()->DisposeFrom();
}

class RunScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screens();
        UserDataCtrl::Instance()->WriteNovice();  // past the tutorial unless a test says so
        BlockLogic::curGameType = GameType::Normal;
    }
    void TearDown() override { Screens(); }
    static void Screens() {
        Dispose<DiedViewCtrl>();
        Dispose<GameRunViewCtrl>();
        Dispose<AccountViewCtrl>();
    }

    // The run screen as the run opens it, waiting for the start tap.
    GameRunView* OpenRun() {
        GameLogic::Instance()->GameReady();
        GameLogic::Instance()->SetState(GameState::RunWait);
        return GameRunViewCtrl::Instance()->GetGameRunView();
    }
    // A run that has just lost its last heart: the revive offer is up.
    DiedView* Die() {
        OpenRun();
        GameLogic::Instance()->SetState(GameState::BlockRun);
        GameLogic::Instance()->GameOver();
        return DiedViewCtrl::Instance()->GetDiedView();
    }

    void Tap(const std::string& path, int frames = 3) {
        platform::headless::TapNode(ui.NextFrame(), path);
        ui.Frames(frames);
    }
    void Seconds(double s) { ui.Frames(static_cast<int>(std::lround(s * 60.0))); }

    static std::vector<nlohmann::json> Events(std::string_view name) {
        platform::analytics::FlushEvents();
        std::ifstream in(platform::analytics::CurrentEventsFile());
        std::vector<nlohmann::json> found;
        for (std::string line; std::getline(in, line);) {
            nlohmann::json e = nlohmann::json::parse(line);
            if (e.value("name", "") == name) found.push_back(e);
        }
        return found;
    }
    static std::string Param(const nlohmann::json& event, std::string_view name) {
        for (const nlohmann::json& p : event["params"]) {
            if (p["name"] == name)
                return p["value"].is_string() ? p["value"].get<std::string>() : p["value"].dump();
        }
        return {};
    }
    static bool Shown(const platform::Node* n) { return n && n->ActiveInHierarchy(); }

    ui_test::UiGame ui;
};

}  // namespace runscreen_test
