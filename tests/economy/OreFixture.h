#pragma once
// The ore mine tests' fixture: the booted game with a fresh data folder, past the tutorial,
// its own hammer, fresh screens, and helpers that open the mine and play a batch.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "config/EquipList.h"
#include "economy/OreViewCtrl.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Random.h"
#include "player/PlayerLogic.h"
#include "save/OreDataMgr.h"
#include "save/UserDataCtrl.h"
#include "tests/support/TestSupport.h"
#include "ui/AccountViewCtrl.h"
#include "ui/MainViewCtrl.h"
#include "ui/UIManager.h"

namespace ore_test {

inline constexpr int kFps = 60;

// Ore weapons of the table in table order.
inline std::vector<EquipList> OreWeapons() {
    std::vector<EquipList> out;
    for (EquipList* row : EquipListMgr::Instance()->GetData())
        if (row->unlock == 3) out.push_back(*row);
    return out;
}

inline bool Visible(const platform::Component* c) { return c && c->GetNode()->ActiveSelf(); }

struct OreMineTest : ::testing::Test {
    std::unique_ptr<testing_support::BootedGame> game;

    void SetUp() override {
        ResetScreens();
        // The hammer belongs to the boot that made it: each test's boot makes its own.
        PlayerLogic::ResetInstance();
        game = std::make_unique<testing_support::BootedGame>();
        platform::SeedRandom(7);
        // Past the tutorial unless a test wants it.
        if (UserDataCtrl::Instance()->IsFirstLogic()) UserDataCtrl::Instance()->WriteNovice();
    }
    void TearDown() override {
        ResetScreens();
        game.reset();
    }
    static void ResetScreens() {
        if (OreViewCtrl::HasInstance()) OreViewCtrl::Instance()->DisposeFrom();
        if (AccountViewCtrl::HasInstance()) AccountViewCtrl::Instance()->DisposeFrom();
        if (MainViewCtrl::HasInstance()) MainViewCtrl::Instance()->DisposeFrom();
        OreViewCtrl::IsMainView = false;
        UIManager::ResetInstance();
    }

    void Seconds(float s) { game->Frames(static_cast<int>(s * kFps) + 1); }

    // Every ore weapon but `keep` already complete, so that only those are candidates.
    static void OnlyCandidates(const std::vector<int>& keep) {
        for (const EquipList& w : OreWeapons()) {
            if (std::find(keep.begin(), keep.end(), w.id) != keep.end()) continue;
            OreDataMgr::Instance()->UpdateOre(w.id, w.cost, w.cost);
        }
    }

    OreView* Open() {
        OreViewCtrl::Instance()->OpenFrom();
        OreView* view = OreViewCtrl::Instance()->GetOreView();
        Seconds(1.0f);  // rows slide in, the batch starts
        return view;
    }

    // Taps once and lets the whole batch play out: coin bursts, the last strike's scatter
    // and every row fill.
    void PlayBatch(OreView* view) {
        view->OnTapBtn();
        for (int i = 0; i < 30 * kFps && view->curHitNum < view->randomHitNum; ++i) game->Frames(1);
        // Impact, tokens (up to 2.4 s), a row fill (up to 3 s) and the close button's second.
        Seconds(8.0f);
    }

    static int Gold() { return UserDataCtrl::Instance()->GetAllGold(); }

    static std::vector<nlohmann::json> Events(std::string_view name) {
        platform::analytics::FlushEvents();
        std::ifstream in(platform::analytics::CurrentEventsFile());
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("name", "") == name) out.push_back(j);
        }
        return out;
    }
};

}  // namespace ore_test
