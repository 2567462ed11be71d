#pragma once
// The booted game with fresh song screens, ads manager and song table, and the paths of the
// song list's widgets for scripted taps.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/SongList.h"
#include "economy/CoinsViewCtrl.h"
#include "platform/ads/StandInAds.h"
#include "platform/backend/headless/HeadlessTap.h"
#include "platform/scene/SceneGraph.h"
#include "services/AdvertMgr.h"
#include "tests/ui/UiGame.h"
#include "ui/PatternViewCtrl.h"
#include "ui/PatternViewCtrl1.h"
#include "ui/SongViewCtrl.h"
#include "ui/TipsViewViewCtrl.h"

namespace songlist_test {

inline constexpr const char* kSongView = "MainScript/UICamera/Canvas/MainUIRoot/SongView";

template <typename C>
void Retire() {
    if (!C::HasInstance()) return;
    C* c = C::Instance();
    c->UnRegistEventListen(c);
    C::ResetInstance();
}

// Every controller these tests touch, and the shared table rows they change.
inline void ResetSongScreens() {
    Retire<SongViewCtrl>();
    Retire<CoinsViewCtrl>();
    Retire<PatternViewCtrl1>();
    Retire<PatternViewCtrl>();
    Retire<TipsViewViewCtrl>();
    AdvertMgr::ResetInstance();
    SongListMgr::ResetInstance();
}

// Long enough for a rewarded ad to load, play to its end and close by itself.
inline constexpr double kWholeAdMs = platform::StandInAds::kLoadMs + platform::StandInAds::kRewardedMs +
                                     platform::StandInAds::kLingerMs + 500.0;
inline constexpr double kFrameMs = 1000.0 / 60.0;

// The toast's text, "" when no toast was made.
inline std::string Toast() {
    if (!TipsViewViewCtrl::HasInstance()) return {};
    TipsView* view = TipsViewViewCtrl::Instance()->GetTipsView();
    return view ? view->Des() : std::string();
}

class SongListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetSongScreens();
        ui = std::make_unique<ui_test::UiGame>();
        // The boot's main menu made a song list of its own, which the reset screen manager no
        // longer knows: each test starts from a fresh one.
        Retire<SongViewCtrl>();
        if (platform::Node* stale = Node(kSongView)) stale->Destroy();
        ui->Frames(1);
        ASSERT_EQ(Node(kSongView), nullptr);
    }
    void TearDown() override {
        ui.reset();
        ResetSongScreens();
    }

    SongViewCtrl* Ctrl() { return SongViewCtrl::Instance(); }
    SongView* View() { return Ctrl()->GetSongView(); }
    // Opens the list and lets the rows bind and lay out.
    SongView* Open() {
        Ctrl()->OpenFrom();
        ui->Frames(2);
        return View();
    }
    // The row widget of a song in a tab ("SongList" or "NewSongList").
    static std::string RowPath(int id, const std::string& child = "", const std::string& list = "SongList") {
        std::string p = std::string(kSongView) + "/" + list + "/Viewport/Content/Song" + std::to_string(id);
        return child.empty() ? p : p + "/" + child;
    }
    static platform::Node* Node(const std::string& path) {
        return platform::SceneGraph::Instance().FindByPath(path);
    }
    static bool Shown(const std::string& path) {
        platform::Node* n = Node(path);
        return n && n->ActiveSelf();
    }
    void Tap(const std::string& path, int frames = 3) {
        platform::headless::TapNode(ui->NextFrame(), path);
        ui->Frames(frames);
    }

    std::unique_ptr<ui_test::UiGame> ui;
};

}  // namespace songlist_test
