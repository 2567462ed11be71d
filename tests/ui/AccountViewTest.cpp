// The results screen on the booted game: settling the run (coins once, stars, best score,
// first-finish record, difficulty progress, all for the song the run is credited to), the
// tutorial's results, the suggestions and their clamping, replay and next song, the key
// toast, and star pops that must not outlive their screen.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "config/LanguageMgr.h"
#include "frame/MessageCtrl.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameRunData.h"
#include "platform/analytics/Analytics.h"
#include "platform/backend/headless/HeadlessTap.h"
#include "platform/scene/Node.h"
#include "platform/store/KeyValueStore.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"
#include "player/PlayerLogic.h"
#include "save/AccountSongDataCtrl.h"
#include "save/LogEventDataCtrl.h"
#include "save/UserDataCtrl.h"
#include "tests/ui/UiGame.h"
#include "ui/AccountViewCtrl.h"
#include "ui/GameRunViewCtrl.h"
#include "ui/GradeViewCtrl.h"
#include "ui/SongViewCtrl.h"
#include "ui/TipsViewViewCtrl.h"

namespace {

using namespace ui_test;
using nlohmann::json;

constexpr const char* kRoot = "MainScript/UICamera/Canvas/TipsUIRoot/AccountsView/";

// Records the song list's messages that the results screen sends.
class SongMessages : public IEventLister {
  public:
    SongMessages() { RegistEventListen(this); }
    ~SongMessages() override { UnRegistEventListen(this); }
    std::span<const uint16_t> msgIds() const override { return ids_; }
    void ProcessEvent(const MessageBody& m) override {
        std::vector<int> args;
        for (const auto& a : m.objs) args.push_back(std::any_cast<int>(a));
        got.push_back({m.msgId, args});
    }
    struct Got {
        uint16_t id;
        std::vector<int> args;
    };
    std::vector<Got> got;

  private:
    inline static const uint16_t ids_[3] = {MsgId(SongMes::PlaySongClick), MsgId(SongMes::GoldBuyClick),
                                            MsgId(SongMes::SongADClick)};
};

struct AccountViewTest : ::testing::Test {
    UiGame ui;

    void SetUp() override {
        UserDataCtrl::Instance()->WriteNovice();  // past the tutorial unless a test says so
    }
    // The controllers outlive the game of one test; each test ends with them retired.
    void TearDown() override {
        if (AccountViewCtrl::HasInstance()) AccountViewCtrl::Instance()->DisposeFrom();
        if (GradeViewCtrl::HasInstance()) GradeViewCtrl::Instance()->DisposeFrom();
    }

    // The scoreboard of a finished run of `song`.
    static void Run(int song, int stars, int score, int laneCoins) {
        BlockLogic::Instance()->lastSongId = song;
        BlockLogic::curGameType = GameType::Normal;
        GameRunData* run = GameRunData::Instance();
        run->nowStar = stars;
        run->sorce = score;
        run->hitGoldCount = laneCoins;
        run->health = 2;
        PlayerLogic::Instance()->SongMaxCombo = 17;
        PlayerLogic::Instance()->TotalBlockCount = 40;
    }
    static AccountsView* View() { return AccountViewCtrl::Instance()->GetAccountsView(); }
    static std::vector<json> Events(std::string_view name) {
        platform::analytics::FlushEvents();
        std::ifstream in(platform::analytics::CurrentEventsFile());
        std::vector<json> found;
        for (std::string line; std::getline(in, line);) {
            json e = json::parse(line);
            if (e.value("name", "") == name) found.push_back(e);
        }
        return found;
    }
    static std::string Param(const json& event, std::string_view name) {
        for (const json& p : event["params"]) {
            if (p["name"] == name)
                return p["value"].is_string() ? p["value"].get<std::string>() : p["value"].dump();
        }
        return "<missing>";
    }
    static bool Shown(platform::Node* n) { return n && n->ActiveInHierarchy(); }
};

TEST_F(AccountViewTest, SettlingPaysTheRunOnceAndRecordsItForTheSongPlayed) {
    UserDataCtrl* user = UserDataCtrl::Instance();
    const int before = user->GetAllGold();
    // The song player still names another song: the run is credited to the one played.
    Run(2209, 2, 420, 6);
    AccountViewCtrl::Instance()->OpenFrom();
    ASSERT_NE(View(), nullptr);

    EXPECT_EQ(user->GetAllGold(), before + 68);  // 6 + 20 + 42
    // The counters count up from before the reward.
    EXPECT_EQ(View()->diamonText->text, "+0");
    EXPECT_EQ(View()->goldText->text, std::to_string(before));
    EXPECT_EQ(user->GetSongStar(2209), 2);
    EXPECT_TRUE(AccountSongDataCtrl::Instance()->HasIdInFirst(2209));
    EXPECT_EQ(user->GetTopScore(2209), 420);
    EXPECT_EQ(View()->bestScore->text, "NEW BEST SCORE:420");
    EXPECT_EQ(View()->Sorce->text, "420");
    EXPECT_EQ(View()->comboText->text, "17");
    EXPECT_EQ(View()->blockCountText->text, "40");
    EXPECT_EQ(View()->songName->text, "Neon Drift");
    EXPECT_TRUE(Shown(View()->ReStart->GetNode()));

    // The coin fly-in lands and pays nothing more; the counters end on the run's values.
    ui.Frames(240);
    EXPECT_EQ(user->GetAllGold(), before + 68);
    EXPECT_EQ(View()->diamonText->text, "+68");
    EXPECT_EQ(View()->goldText->text, std::to_string(before + 68));
    const auto gains = Events("Coin_gain");
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_EQ(Param(gains[0], "Coin_gain_type"), "Finish_coin");
    EXPECT_EQ(Param(gains[0], "Coin_gain_value"), "68");
    const auto finish = Events("Game_finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(Param(finish[0], "Song_name"), "Neon Drift");
    EXPECT_EQ(Param(finish[0], "Finish_star"), "2");
    EXPECT_EQ(Param(finish[0], "Finish_hp"), "2");
    // Two stars popped, one slot left empty.
    EXPECT_TRUE(Shown(View()->Stars[0]));
    EXPECT_TRUE(Shown(View()->Stars[1]));
    EXPECT_FALSE(Shown(View()->Stars[2]));

    // A worse run later: the line shows the stored best, not as a new one, and +0 pays and
    // logs nothing.
    AccountViewCtrl::Instance()->DisposeFrom();
    Run(2209, 0, 0, 0);
    AccountViewCtrl::Instance()->OpenFrom();
    EXPECT_EQ(View()->bestScore->text, "BEST SCORE:420");
    // The third statistic row says what it counts.
    auto* blocksLabel = View()->FindCom<platform::Text>("songLines/prefect/label");
    ASSERT_NE(blocksLabel, nullptr);
    EXPECT_EQ(blocksLabel->text, "Blocks hit");
    EXPECT_EQ(View()->diamonText->text, "+0");
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Account);  // no fly-in to take it over
    EXPECT_EQ(user->GetAllGold(), before + 68);
    EXPECT_EQ(Events("Coin_gain").size(), 1u);
}

TEST_F(AccountViewTest, ThreeStarRunsAdvanceTheDifficultyProgressByModel) {
    struct Case {
        int stars;
        DifficultyModel model;
        int expected;
    };
    // In sequence on one song: normal 3 stars → 1, again → 1, expert → 2, fewer stars keep it.
    const Case cases[] = {{3, DifficultyModel::None, 1},
                          {3, DifficultyModel::None, 1},
                          {2, DifficultyModel::Difficulty, 1},
                          {3, DifficultyModel::Difficulty, 2},
                          {3, DifficultyModel::None, 2}};
    UserDataCtrl* user = UserDataCtrl::Instance();
    ASSERT_EQ(user->GetDifficultyModel(2210), 0);
    int step = 0;
    for (const Case& c : cases) {
        Run(2210, c.stars, 100, 0);
        BlockLogic::Instance()->m_DifficultyModel = c.model;
        AccountViewCtrl::Instance()->OpenFrom();
        EXPECT_EQ(user->GetDifficultyModel(2210), c.expected) << "run " << step;
        AccountViewCtrl::Instance()->DisposeFrom();
        ++step;
    }
    BlockLogic::Instance()->m_DifficultyModel = DifficultyModel::None;
}

TEST_F(AccountViewTest, TheTutorialsResultsPayCoinsButNoStarRewardAndHideReplay) {
    UserDataCtrl* user = UserDataCtrl::Instance();
    user->data().FirstLogic = 0;  // still in the tutorial
    ASSERT_TRUE(user->IsFirstLogic());
    const int before = user->GetAllGold();
    Run(2253, 3, 300, 4);
    AccountViewCtrl::Instance()->OpenFrom();
    ASSERT_NE(View(), nullptr);
    // Coins count the stars (4 + 30 + 30), the reward's stars are 0: no first-finish record,
    // no difficulty progress; the shown stars are stored all the same.
    EXPECT_EQ(user->GetAllGold(), before + 64);
    ui.Frames(60);
    EXPECT_EQ(View()->diamonText->text, "+64");
    EXPECT_FALSE(AccountSongDataCtrl::Instance()->HasIdInFirst(2253));
    EXPECT_EQ(user->GetDifficultyModel(2253), 0);
    EXPECT_EQ(user->GetSongStar(2253), 3);
    EXPECT_FALSE(Shown(View()->ReStart->GetNode()));
}

TEST_F(AccountViewTest, AnEndlessChainShowsThreeStarsAndStoresNone) {
    Run(2209, 1, 900, 0);
    BlockLogic::curGameType = GameType::Endless;
    AccountViewCtrl::Instance()->OpenFrom();
    ui.Frames(90);
    for (platform::Node* star : View()->Stars) EXPECT_TRUE(Shown(star));
    EXPECT_EQ(UserDataCtrl::Instance()->GetSongStar(2209), 1);  // from the reward only
    BlockLogic::curGameType = GameType::Normal;
}

TEST_F(AccountViewTest, StarPopsOfADisposedScreenLeaveTheNextScreenAlone) {
    Run(2209, 3, 100, 0);
    AccountViewCtrl::Instance()->OpenFrom();
    AccountViewCtrl::Instance()->DisposeFrom();
    EXPECT_EQ(AccountViewCtrl::Instance()->GetView(), nullptr);
    // A run without stars opens the next screen before the old pops are due.
    Run(2209, 0, 0, 0);
    AccountViewCtrl::Instance()->OpenFrom();
    ui.Frames(120);
    for (platform::Node* star : View()->Stars) EXPECT_FALSE(Shown(star));
}

TEST_F(AccountViewTest, SuggestionsFillTheRowsThereAreAndTheBarFollowsTheSelection) {
    Run(2209, 1, 10, 0);
    AccountViewCtrl::Instance()->OpenFrom();
    AccountList* list = View()->accountList.get();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->Content, nullptr);
    const size_t rows = list->Content->ChildCount();

    struct Case {
        std::vector<int32_t> ids;
        size_t made;
    };
    const Case cases[] = {{{2211, 2212}, 2}, {{}, 0}, {{2211, 2212, 2209, 2213, 2214}, 3}};
    for (const Case& c : cases) {
        list->Build(c.ids);
        ASSERT_EQ(list->songItemViews.size(), c.made);
        for (size_t i = 0; i < rows; ++i) EXPECT_EQ(Shown(list->Content->Children()[i].get()), i < c.made);
        EXPECT_EQ(list->nextSongID, c.made ? c.ids[0] : 0);
    }

    // Rows show the button of their lock kind: coins with the price, ad, play with stars.
    list->Build({2211, 2212, 2209});
    const AccountListItem& coin = *list->songItemViews[0];
    EXPECT_TRUE(Shown(coin.BuyGoldBtn));
    EXPECT_FALSE(Shown(coin.PlayBtn));
    EXPECT_EQ(coin.goldText->text, "80");
    EXPECT_TRUE(Shown(coin.lockObj));
    EXPECT_FALSE(Shown(coin.oldStar));
    const AccountListItem& ad = *list->songItemViews[1];
    EXPECT_TRUE(Shown(ad.ADBtn));
    EXPECT_FALSE(Shown(ad.BuyGoldBtn));
    const AccountListItem& owned = *list->songItemViews[2];
    EXPECT_TRUE(Shown(owned.PlayBtn));
    EXPECT_FALSE(Shown(owned.lockObj));
    EXPECT_TRUE(Shown(owned.oldStar));

    // The bar shows the coin button for the first; selecting the owned one switches it.
    EXPECT_TRUE(Shown(list->BuyGoldBtn));
    EXPECT_NE(list->nextName->text.find("Iron Orchard"), std::string::npos);
    MessageSend::Send(AccountMes::ClickBg, {2209});
    EXPECT_EQ(list->nextSongID, 2209);
    EXPECT_TRUE(Shown(list->playBtn));
    EXPECT_FALSE(Shown(list->BuyGoldBtn));
    EXPECT_EQ(list->nextName->text, "Next: Neon Drift");

    // Bought elsewhere: the refresh turns the coin row into a play row.
    UserDataCtrl::Instance()->AdGetSong(2211);
    AccountViewCtrl::Instance()->RefeshList(2211);
    EXPECT_TRUE(Shown(list->songItemViews[0]->PlayBtn));
    EXPECT_FALSE(Shown(list->songItemViews[0]->BuyGoldBtn));
}

TEST_F(AccountViewTest, TheNextSongBarAndTheRowsSendTheSongListsMessages) {
    Run(2209, 0, 0, 0);  // no coin fly-in, which takes the touches while it plays
    SongViewCtrl::Instance()->curSongID = 2209;
    AccountViewCtrl::Instance()->OpenFrom();
    AccountList* list = View()->accountList.get();
    list->Build({2212, 2211, 2209});
    SongMessages sent;
    ui.Frames(30);  // the pop-in is over
    // The bar: its advertisement button for the first (kind 2), after "Game_next".
    platform::headless::TapNode(ui.NextFrame(), std::string(kRoot) + "bottom/NextSong/ADBtn");
    ui.Frames(3);
    ASSERT_EQ(sent.got.size(), 1u);
    EXPECT_EQ(sent.got[0].id, MsgId(SongMes::SongADClick));
    EXPECT_EQ(sent.got[0].args, (std::vector<int>{2212, 2}));
    // It names the song just played, not the suggestion.
    const auto next = Events("Game_next");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(Param(next[0], "Song_name"), "Neon Drift");
    // A row's own buttons: kind 1 for the advertisement, the song for coins and play.
    sent.got.clear();
    BlockLogic::Instance()->ToPalyMp3Id = 0;
    list->songItemViews[0]->ADBtn->GetComponent<platform::Button>()->onClick.Invoke();
    list->songItemViews[1]->BuyGoldBtn->GetComponent<platform::Button>()->onClick.Invoke();
    list->songItemViews[2]->PlayBtn->GetComponent<platform::Button>()->onClick.Invoke();
    ASSERT_EQ(sent.got.size(), 3u);
    EXPECT_EQ(sent.got[0].args, (std::vector<int>{2212, 1}));
    EXPECT_EQ(sent.got[1].id, MsgId(SongMes::GoldBuyClick));
    EXPECT_EQ(sent.got[1].args, std::vector<int>{2211});
    EXPECT_EQ(sent.got[2].id, MsgId(SongMes::PlaySongClick));
    EXPECT_EQ(sent.got[2].args, std::vector<int>{2209});

    // The song list took the play message and asked for that song.
    EXPECT_EQ(BlockLogic::Instance()->ToPalyMp3Id, 2209);
}

TEST_F(AccountViewTest, ReplayPreparesTheSongPlayedAndAsksForItsAudio) {
    BlockLogic* blocks = BlockLogic::Instance();
    Run(2210, 0, 0, 0);
    blocks->ToPalyMp3Id = 2209;  // the song player last asked for another song
    AccountViewCtrl::Instance()->OpenFrom();
    ui.Frames(30);
    platform::headless::TapNode(ui.NextFrame(), std::string(kRoot) + "bottom/ReStart");
    ui.Frames(3);
    EXPECT_EQ(AccountViewCtrl::Instance()->GetView(), nullptr);
    EXPECT_NE(GameRunViewCtrl::Instance()->GetView(), nullptr);
    EXPECT_EQ(blocks->ToPalyMp3Id, 2210);
    EXPECT_EQ(blocks->lastSongId, 2210);
    const auto replay = Events("Game_replay");
    ASSERT_EQ(replay.size(), 1u);
    EXPECT_EQ(Param(replay[0], "Song_name"), "Paper Lanterns");
}

TEST_F(AccountViewTest, TheKeyButtonTellsHowManyKeysAreMissing) {
    Run(2209, 1, 10, 0);
    AccountViewCtrl::Instance()->OpenFrom();
    for (int held : {1, 3}) {
        platform::Prefs().SetInt("getKeys", held);
        TipsViewViewCtrl::Instance()->DisposeFrom();
        MessageSend::Send(AccountMes::ClickBox);
        TipsView* tip = TipsViewViewCtrl::Instance()->GetTipsView();
        if (held == 1) {
            ASSERT_NE(tip, nullptr);
            EXPECT_EQ(tip->Des(), "Keys needed: 2");
        } else {
            EXPECT_EQ(tip, nullptr);
        }
    }
}

TEST_F(AccountViewTest, BackShowsTheRatingRequestOnceAfterAGoodSecondPlay) {
    UserDataCtrl* user = UserDataCtrl::Instance();
    LogEventDataCtrl::Instance()->Data().playCount = 2;
    ASSERT_TRUE(user->IsFirstGrade());
    for (int round = 0; round < 2; ++round) {
        Run(2209, 2, 100, 0);
        AccountViewCtrl::Instance()->OpenFrom();
        AccountViewCtrl::Instance()->BackMain();
        EXPECT_EQ(AccountViewCtrl::Instance()->GetView(), nullptr);
        EXPECT_EQ(GradeViewCtrl::Instance()->GetView() != nullptr, round == 0) << "round " << round;
        GradeViewCtrl::Instance()->DisposeFrom();
    }
    EXPECT_FALSE(user->IsFirstGrade());
}

}  // namespace

namespace {

TEST_F(AccountViewTest, RightToLeftLanguagesReadTheStatisticsFromTheRight) {
    LanguageMgr* lang = LanguageMgr::Instance();
    for (Country country : {Country::Arabic, Country::English}) {
        lang->m_Country = country;
        Run(2209, 0, 0, 0);
        AccountViewCtrl::Instance()->OpenFrom();
        auto* label = View()->FindCom<platform::Text>("songLines/combo/label");
        auto* value = View()->FindCom<platform::RectTransform>("songLines/combo/value");
        ASSERT_TRUE(label && value);
        const bool rtl = country == Country::Arabic;
        EXPECT_EQ(label->alignment,
                  rtl ? platform::TextAnchor::MiddleRight : platform::TextAnchor::MiddleLeft);
        EXPECT_EQ(value->Pivot().x, rtl ? 0.0f : 1.0f);
        EXPECT_EQ(label->text, rtl ? "كومبو" : "Combo");
        AccountViewCtrl::Instance()->DisposeFrom();
    }
}

}  // namespace
