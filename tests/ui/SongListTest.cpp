// The song list on the booted game with the shipped song table: both tabs on recycling lists,
// the rows' lock states, badges and labels, buying, ad unlocks, previews, the special rows
// and the suggestions for the results screen.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "config/LanguageMgr.h"
#include "gameplay/BlockLogic.h"
#include "music/AuditionMgr.h"
#include "platform/analytics/Analytics.h"
#include "platform/assets/Atlas.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RecyclingList.h"
#include "platform/uikit/Text.h"
#include "save/LogEventDataCtrl.h"
#include "save/UserDataCtrl.h"
#include "tests/ui/SongListFixture.h"

namespace {

using namespace songlist_test;

// Drives the song list screen with scripted taps and checks the outcome in the scene nodes, the
// controller's fields and the player's profile. The usual path is to prepare the profile or the
// song table, open the list, tap a node found by its path, and read back what changed. Order
// matters: rows are drawn from that data when the screen opens, so an edit made afterwards shows
// once the cells are refreshed. The profile, song table, language and play target are reached
// through shared instances, and the tests write straight into them.
UserData& Profile() { return UserDataCtrl::Instance()->data(); }

// A null image and an image without a sprite both give the empty string, so a comparison with a
// sprite name fails cleanly instead of crashing.
std::string SpriteName(const platform::Image* image) {
    return image && image->sprite ? image->sprite->name : std::string();
}

// The tabs are told apart by this x: the active list's viewport sits at 0 and the other is parked
// at -5000. The node must exist and carry a RectTransform, as neither is checked here.
float ViewportX(platform::Node* viewport) {
    return viewport->GetComponent<platform::RectTransform>()->AnchoredPosition().x;
}

// Flushes first, so that events still waiting in memory reach the file before it is read. The
// whole file comes back as one text to search; a file that cannot be opened reads as empty.
std::string EventsText() {
    platform::analytics::FlushEvents();
    std::ifstream in(platform::analytics::CurrentEventsFile());
    return {std::istreambuf_iterator<char>(in), {}};
}

// The table has 16 rows, so the main tab counts 15 and its last index is 14. Row 2223 is left out
// there and has to be reachable through the new tab.
TEST_F(SongListTest, TheMainTabListsAllButTheLastRowAndTheNewTabTheNewOnes) {
    SongView* view = Open();
    ASSERT_NE(view, nullptr);
    const int rows = static_cast<int>(SongListMgr::Instance()->Count());
    ASSERT_EQ(rows, 16);
    EXPECT_EQ(view->scrollRect->TotalCount(), rows - 1);
    ASSERT_EQ(view->newSongsData.size(), 4u);
    EXPECT_EQ(view->newScrollRect->TotalCount(), 4);
    EXPECT_EQ(view->newSongsData.back()->id, 2223);  // the last table row, reached only here
    // Only the rows that fill the viewport are made, for both tabs.
    EXPECT_LE(view->scrollRect->CreatedRowCount(), view->scrollRect->VisibleCount() + 1);
    EXPECT_EQ(view->lists.size(), view->verticalDic.size());
    // The view's row collection matches the widgets made for the main list, not the 15 entries it
    // counts.
    EXPECT_EQ(static_cast<int>(view->lists.size()), view->scrollRect->CreatedRowCount());

    // Index 14 is the end of the main list, so 2222 must now have a row while 2223 still has none.
    view->scrollRect->ScrollToIndex(rows - 2);
    ui->Frames(2);
    EXPECT_TRUE(Node(RowPath(2222)));
    EXPECT_FALSE(Node(RowPath(2223)));
    // The same bound as before the scroll: reaching the end must reuse row widgets, not add one
    // for each entry passed.
    EXPECT_LE(view->scrollRect->CreatedRowCount(), view->scrollRect->VisibleCount() + 1);
}

// Both lists stay in the scene and trade places by position. The button of the active tab is the
// one that cannot be pressed, so the two Interactable values are always opposite here.
TEST_F(SongListTest, TabsSwapTheActiveListAndItsButton) {
    SongView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->MainActive());
    EXPECT_FALSE(view->MainBtn->Interactable());
    EXPECT_TRUE(view->NewBtn->Interactable());
    EXPECT_EQ(ViewportX(view->viewPort), 0.0f);
    EXPECT_EQ(ViewportX(view->newViewPort), -5000.0f);
    EXPECT_EQ(view->MainText->text, LanguageMgr::Instance()->GetString(LanguageID::music_main));
    EXPECT_EQ(view->NewText->text, LanguageMgr::Instance()->GetString(LanguageID::music_new));

    Tap(std::string(kSongView) + "/Switch/New");
    EXPECT_FALSE(view->MainActive());
    EXPECT_TRUE(view->MainBtn->Interactable());
    EXPECT_FALSE(view->NewBtn->Interactable());
    EXPECT_EQ(ViewportX(view->viewPort), -5000.0f);
    EXPECT_EQ(ViewportX(view->newViewPort), 0.0f);
    EXPECT_TRUE(Shown(RowPath(2223, "", "NewSongList")));
    // The new tab's rows slide in from the right.
    EXPECT_GT(
        Node(RowPath(2220, "", "NewSongList"))->GetComponent<platform::RectTransform>()->AnchoredPosition().x,
        20.0f);

    // The active tab's button cannot be pressed again; the other one switches back.
    Tap(std::string(kSongView) + "/Switch/New");
    // A second tap on New must do nothing. If the button merely toggled the tabs, this tap would
    // have gone back to the main list.
    EXPECT_FALSE(view->MainActive());
    Tap(std::string(kSongView) + "/Switch/Main");
    EXPECT_TRUE(view->MainActive());
}

TEST_F(SongListTest, OnlyReopeningSlidesTheMainRowsIn) {
    Open();
    // Looks the node up again on each call, so no pointer is kept across the closing and reopening
    // below.
    auto rowX = [] {
        return Node(RowPath(2209))->GetComponent<platform::RectTransform>()->AnchoredPosition().x;
    };
    ui->Frames(30);
    // 20 is the resting x of a main row. After the first opening the row is there exactly; the
    // later check allows for float rounding because the row has been moved by then.
    EXPECT_EQ(rowX(), 20.0f);

    Ctrl()->CloseFrom();
    Ctrl()->OpenFrom();
    ui->Frames(2);
    // Two frames after reopening, the row must still be to the right of its resting place; 60
    // frames later it has arrived.
    EXPECT_GT(rowX(), 20.0f);
    ui->Frames(60);
    EXPECT_FLOAT_EQ(rowX(), 20.0f);
}

// The expected look of one row. The three buttons exclude each other, and a locked row shows
// neither star backgrounds nor earned stars, which is why both are listed beside the lock.
struct RowCase {
    int id;
    const char* button;  // the one action button shown
    bool locked;         // lock and dimming overlay
    bool starBackgrounds;
    int stars;
    const char* badge;  // "" hidden
    const char* effect;
    const char* label;
};

TEST_F(SongListTest, EachRowShowsItsLockStateBadgeEffectAndLabel) {
    // A coin song the player owns with two stars, and one flagged both hot and new.
    Profile().AddNewSong(2214);
    // Set before the list opens, so the row is drawn as owned from the start: 2214 is locked
    // behind coins in the table, yet shows Play and two lit stars here.
    Profile().ChangeStar(2214, 2);
    // With both flags set the row has room for one badge. The case for 2213 expects the "sole"
    // sprite with the word "New", so new wins over hot.
    SongListMgr::Instance()->GetSong(2213)->isHot = 1;
    SongListMgr::Instance()->GetSong(2213)->isNew = 1;
    Open();

    const RowCase cases[] = {
        {2210, "PlayBtn", false, true, 0, "", "01", "Simple"},
        {2209, "PlayBtn", false, true, 0, "hot", "02", "Simple"},
        {2211, "BuyGoldBtn", true, false, 0, "", "01", "Normal"},  // theme 3 shows "01"
        {2212, "ADBtn", true, false, 0, "hot", "04", "Normal"},
        {2213, "PlayBtn", false, true, 0, "sole", "02", "Simple"},
        {2214, "PlayBtn", false, true, 2, "", "01", "Normal"},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.id);
        // Fetched by id and not by position, because widgets are shared among entries as the list
        // scrolls.
        SongItemView* row = Ctrl()->GetSongItemByID(c.id);
        ASSERT_NE(row, nullptr);
        for (const char* b : {"PlayBtn", "BuyGoldBtn", "ADBtn"})
            EXPECT_EQ(Shown(RowPath(c.id, b)), b == std::string(c.button)) << b;
        EXPECT_EQ(Shown(RowPath(c.id, "Lock")), c.locked);
        EXPECT_EQ(Shown(RowPath(c.id, "Mask")), c.locked);
        // Star s is lit when s is below the earned count: with two stars, Star0 and Star1 show
        // their foreground and Star2 only its background.
        for (int s = 0; s < 3; ++s) {
            const std::string star =
                RowPath(c.id, "star/Scroll View/Viewport/Content/Star" + std::to_string(s));
            EXPECT_EQ(Shown(star + "/bg"), c.starBackgrounds) << s;
            EXPECT_EQ(Shown(star + "/fg"), s < c.stars) << s;
        }
        // An empty badge string starts with the terminating zero, so this expects the tip to be
        // hidden; its sprite and word are checked just for rows that have one.
        EXPECT_EQ(Shown(RowPath(c.id, "upRightTip")), *c.badge != 0);
        if (*c.badge) {
            EXPECT_EQ(SpriteName(row->upRightTip), c.badge);
            // The word rides on the pill as text, so it can be translated.
            EXPECT_EQ(row->upRightTip->GetNode()->Find("Label")->GetComponent<platform::Text>()->text,
                      std::string(c.badge) == "hot" ? "Hot" : "New");
        }
        EXPECT_EQ(SpriteName(row->songState), c.effect);
        EXPECT_EQ(row->levelText->text, c.label);
        EXPECT_EQ(row->name->text, SongListMgr::Instance()->GetSong(c.id)->name);
        EXPECT_EQ(row->tips->text, SongListMgr::Instance()->GetSong(c.id)->author);
    }
    EXPECT_EQ(Ctrl()->GetSongItemByID(2211)->gold->text, "80");
    // The price is held as a number beside the text, and the two must agree: the player is charged
    // 80 and reads "80".
    EXPECT_EQ(Ctrl()->GetSongItemByID(2211)->goldCost, 80);
    EXPECT_EQ(Ctrl()->GetSongItemByID(2210)->PlayBtnText->text,
              LanguageMgr::Instance()->GetString(LanguageID::button_play));
    // The label colours: simple, normal (and hard below).
    EXPECT_EQ(Ctrl()->GetSongItemByID(2210)->levelText->color,
              glm::vec4(71 / 255.0f, 222 / 255.0f, 1.0f, 1.0f));
    EXPECT_EQ(Ctrl()->GetSongItemByID(2211)->levelText->color, glm::vec4(1.0f, 1.0f, 35 / 255.0f, 1.0f));

    // In another language the badges speak it too.
    LanguageMgr::Instance()->SetCountry(Country::Japanese);
    // The rows already exist, so the controller has to rewrite their texts; the list is not
    // reopened for the new language to appear.
    Ctrl()->SetLanguage();
    EXPECT_EQ(Ctrl()->GetSongItemByID(2211)->levelText->text, "ノーマル");
    EXPECT_EQ(Ctrl()
                  ->GetSongItemByID(2209)
                  ->upRightTip->GetNode()
                  ->Find("Label")
                  ->GetComponent<platform::Text>()
                  ->text,
              "人気");
    // The language manager is a shared instance, so English is put back before the test ends.
    LanguageMgr::Instance()->SetCountry(Country::English);
    Ctrl()->SetLanguage();
}

TEST_F(SongListTest, AnUnknownLabelOrAMissingCoverIsLoggedAndKeepsTheTemplateLook) {
    // Points into the live table, so the edits below reach the row at its next redraw.
    SongList* song = SongListMgr::Instance()->GetSong(2216);  // hard, at a row that is recycled
    SongView* view = Open();
    ASSERT_NE(view, nullptr);
    // The template row's own label, not a song's. Its colour is what a label with an unknown
    // difficulty has to return to.
    platform::Node* label = Node(std::string(kSongView) + "/SongList/Viewport/Content/Item/level/Text");
    ASSERT_NE(label, nullptr);
    const glm::vec4 templateColor = label->GetComponent<platform::Text>()->color;
    // Brings 2216 into view, since a row outside the viewport may have no widget to fetch. The red
    // checked next proves that the widget really carried the hard colour before the label is
    // changed.
    view->scrollRect->ScrollToIndex(8);
    ui->Frames(2);
    SongItemView* hard = Ctrl()->GetSongItemByID(2216);
    ASSERT_NE(hard, nullptr);
    EXPECT_EQ(hard->levelText->color, glm::vec4(1.0f, 71 / 255.0f, 110 / 255.0f, 1.0f));

    // Capturing starts before the redraw, because both messages are expected from RefreshCells.
    testing_support::LogCapture log;
    song->levelType = "insane";
    song->icon = "cover_none";
    view->scrollRect->RefreshCells();
    // The widget showed a hard song before: its red does not stay.
    EXPECT_EQ(hard->levelText->color, templateColor);
    // The unknown label is still shown, in capitals, while the sprites that cannot be found are
    // left null instead of keeping the previous song's picture.
    EXPECT_EQ(hard->levelText->text, "INSANE");
    EXPECT_EQ(hard->level->sprite, nullptr);
    EXPECT_EQ(hard->icon->sprite, nullptr);
    EXPECT_TRUE(log.Contains("unknown difficulty 'insane'"));
    EXPECT_TRUE(log.Contains("no cover 'cover_none'"));
}

TEST_F(SongListTest, BuyingWithEnoughCoinsChargesOnceAndStartsTheSong) {
    // 500 coins less the price of 80 leaves the 420 expected below; a double charge would leave
    // 340.
    Profile().goldCount = 500;
    Open();
    Tap(RowPath(2211, "BuyGoldBtn"));
    EXPECT_EQ(Profile().goldCount, 420);
    EXPECT_TRUE(Profile().HasSong(2211));
    // Buying goes straight on to playing: the controller's current song and the block stream's
    // target both change with the same tap.
    EXPECT_EQ(Ctrl()->curSongID, 2211);
    EXPECT_EQ(BlockLogic::Instance()->ToPalyMp3Id, 2211);
    EXPECT_EQ(SongListMgr::Instance()->GetSong(2211)->isGet, 0);
    EXPECT_TRUE(Shown(RowPath(2211, "PlayBtn")));
    EXPECT_FALSE(Shown(RowPath(2211, "BuyGoldBtn")));
    EXPECT_TRUE(Shown(RowPath(2211, "star/Scroll View/Viewport/Content/Star0/bg")));
    // HasInstance comes first, so the check also passes when the coins dialog was never needed and
    // has no controller.
    EXPECT_FALSE(CoinsViewCtrl::HasInstance() && CoinsViewCtrl::Instance()->GetView() &&
                 CoinsViewCtrl::Instance()->GetView()->IsShown());
    const std::string events = EventsText();
    EXPECT_NE(events.find("Coin_cost"), std::string::npos);
    EXPECT_NE(events.find("\"Song\""), std::string::npos);
    EXPECT_NE(events.find("80"), std::string::npos);
}

TEST_F(SongListTest, TooFewCoinsOpenTheCoinsDialogAndChargeNothing) {
    Profile().goldCount = 79;  // one short of the price
    Open();
    // Cleared so that a song started by mistake would show up as a changed id.
    BlockLogic::Instance()->ToPalyMp3Id = 0;
    Tap(RowPath(2211, "BuyGoldBtn"));
    EXPECT_EQ(Profile().goldCount, 79);
    EXPECT_FALSE(Profile().HasSong(2211));
    EXPECT_EQ(BlockLogic::Instance()->ToPalyMp3Id, 0);
    EXPECT_TRUE(Shown(RowPath(2211, "BuyGoldBtn")));
    ASSERT_TRUE(CoinsViewCtrl::HasInstance());
    ASSERT_NE(CoinsViewCtrl::Instance()->GetView(), nullptr);
    EXPECT_TRUE(CoinsViewCtrl::Instance()->GetView()->IsShown());
    // A refused purchase must not be reported as spending, so the event that a successful one
    // records has to be absent.
    EXPECT_EQ(EventsText().find("Coin_cost"), std::string::npos);
}

TEST_F(SongListTest, AnAdUnlockIsPaidOnceAndTurnsTheRowToPlay) {
    Open();
    Tap(RowPath(2212, "ADBtn"));
    // The song is chosen at the tap, before the ad has run. The reward type tells the ad manager
    // that a song is to be paid out at the end.
    EXPECT_EQ(Ctrl()->curSongID, 2212);
    EXPECT_EQ(BlockLogic::Instance()->ToPalyMp3Id, 2212);
    EXPECT_EQ(AdvertMgr::Instance()->aDRewardType(), ADRewardType::Song);
    // Runs as many frames as a whole ad lasts, plus 30 to spare for the reward to be paid and the
    // row redrawn.
    ui->Frames(static_cast<int>(kWholeAdMs / kFrameMs) + 30);
    EXPECT_TRUE(Profile().HasSong(2212));
    // Counts the records, because HasSong alone would also be true if the reward had been stored
    // twice.
    int copies = 0;
    for (const UserSongData& s : Profile().songDatas) copies += s.songID == 2212;
    EXPECT_EQ(copies, 1);
    EXPECT_TRUE(Shown(RowPath(2212, "PlayBtn")));
    EXPECT_FALSE(Shown(RowPath(2212, "ADBtn")));
    EXPECT_FALSE(Shown(RowPath(2212, "Lock")));
    // An ad reward for the song again changes nothing.
    const size_t owned = Profile().songDatas.size();
    // The return value says whether something was granted. An owned song gives false, and the
    // number of records stays the same.
    EXPECT_FALSE(UserDataCtrl::Instance()->AdGetSong(2212));
    EXPECT_EQ(Profile().songDatas.size(), owned);
}

// A row that needs no unlocking goes directly from the tap to the run, with no coins or ad in
// between.
TEST_F(SongListTest, PlayHandsTheSongToTheBlockStream) {
    Open();
    Tap(RowPath(2210, "PlayBtn"));
    EXPECT_EQ(Ctrl()->curSongID, 2210);
    EXPECT_EQ(BlockLogic::Instance()->ToPalyMp3Id, 2210);
}

TEST_F(SongListTest, PreviewIconsFollowThePreviewState) {
    // Must be set before opening, as the rows take their first preview icon from it.
    AuditionMgr::Instance()->ClickID = 2210;
    Open();
    SongItemView* clicked = Ctrl()->GetSongItemByID(2210);
    SongItemView* other = Ctrl()->GetSongItemByID(2209);
    ASSERT_TRUE(clicked && other);
    // Drawn from the preview manager's clicked song.
    EXPECT_EQ(clicked->auditionState, SongItemView::AuditionState::Play);
    // The icon shows what a tap would do next, not the current state: a playing row offers "stop"
    // and a paused one offers "play".
    EXPECT_EQ(SpriteName(clicked->state), "stop");
    EXPECT_EQ(other->auditionState, SongItemView::AuditionState::Pause);
    EXPECT_EQ(SpriteName(other->state), "play");

    // A cover tap on a row not playing: the overlay shows and every row goes to not playing.
    Tap(RowPath(2209, "icon"));
    EXPECT_TRUE(Shown(RowPath(2209, "icon/mask")));
    // The row that was playing loses its state as soon as another cover is tapped, so two rows
    // never both claim to play here.
    EXPECT_EQ(clicked->auditionState, SongItemView::AuditionState::Pause);

    // The overlay's fill is a fraction from 0 to 1, passed through unchanged; the row is addressed
    // by song id.
    Ctrl()->UpdateMask(2209, 0.25f);
    EXPECT_FLOAT_EQ(other->mask->fillAmount, 0.25f);
    Ctrl()->HideMask(2209);
    EXPECT_FALSE(Shown(RowPath(2209, "icon/mask")));
    // Sent by hand here: the tap put up the overlay, and this call is what turns the icon to
    // "stop".
    Ctrl()->SetAuditionState(2209, SongItemView::AuditionState::Play);
    EXPECT_EQ(SpriteName(other->state), "stop");

    // A cover tap while playing stops it.
    Tap(RowPath(2209, "icon"));
    EXPECT_EQ(other->auditionState, SongItemView::AuditionState::Pause);
    EXPECT_EQ(SpriteName(other->state), "play");
    // -1 stands for no song, and stopping leaves the preview manager with no clicked entry.
    Ctrl()->StopAudition(-1);
    EXPECT_EQ(AuditionMgr::Instance()->ClickID, -1);
}

TEST_F(SongListTest, TheImportRowAndACustomEntryNeverStartARun) {
    // The table's data decides which rows carry these ids.
    SongListMgr::Instance()->GetSong(2214)->id = 0;  // coin-locked
    // Changed before opening, so the rows are built under these ids and the paths below can find
    // them.
    SongListMgr::Instance()->GetSong(2213)->id = SongView::CustomSongID;
    Open();
    // Both rows well inside the viewport.
    View()->scrollRect->ScrollToIndex(4);
    ui->Frames(2);
    LanguageMgr* lang = LanguageMgr::Instance();
    SongItemView* import = Ctrl()->GetSongItemByID(0);
    ASSERT_NE(import, nullptr);
    // Both texts come from the language table; the song's own name and author are not used for
    // this row.
    EXPECT_EQ(import->name->text, lang->GetString(LanguageID::custom_title));
    EXPECT_EQ(import->tips->text, lang->GetString(LanguageID::import_title));
    EXPECT_FALSE(Shown(RowPath(0, "icon/state")));
    EXPECT_FALSE(Shown(RowPath(SongView::CustomSongID, "icon/state")));

    // These three values would give a wrong start away: the play target is 0, the current song is
    // 2209, and the coins must stay at 1000.
    BlockLogic::Instance()->ToPalyMp3Id = 0;
    Ctrl()->curSongID = 2209;
    Profile().goldCount = 1000;
    Tap(RowPath(0, "BuyGoldBtn"));
    EXPECT_EQ(Profile().goldCount, 1000);
    // "Playing" the import row only turns its button to play.
    Ctrl()->PlaySong(0);
    EXPECT_TRUE(Shown(RowPath(0, "PlayBtn")));
    EXPECT_FALSE(Shown(RowPath(0, "BuyGoldBtn")));
    Ctrl()->PlaySong(SongView::CustomSongID);
    // Tapping Play on the custom entry is counted once and its index, 5, is remembered by
    // controller and view, while the current song stays 2209.
    const int before = LogEventDataCtrl::Instance()->Data().customCount;
    Tap(RowPath(SongView::CustomSongID, "PlayBtn"));
    EXPECT_EQ(Ctrl()->curSongID, 2209);
    EXPECT_EQ(BlockLogic::Instance()->ToPalyMp3Id, 0);
    EXPECT_EQ(Ctrl()->customIndex, 5);
    EXPECT_EQ(View()->curIndex, 5);
    EXPECT_EQ(LogEventDataCtrl::Instance()->Data().customCount, before + 1);
    // Its background only records the entry touched, without a preview.
    Ctrl()->customIndex = -1;
    Tap(RowPath(SongView::CustomSongID, "bg"));
    EXPECT_EQ(Ctrl()->customIndex, 5);
    EXPECT_FALSE(Shown(RowPath(SongView::CustomSongID, "icon/mask")));
}

// The play count picks the rule. At 1 the choice is by position; from then on songs the player
// lacks are offered, ad songs before coin songs, three at most.
TEST_F(SongListTest, SuggestionsPutAdSongsFirstThenCoinSongs) {
    LogEventData& stats = LogEventDataCtrl::Instance()->Data();
    stats.playCount = 1;
    // The very first results: the second to fourth rows, whatever their lock.
    EXPECT_EQ(Ctrl()->RefreshAccountSongArr(), (std::vector<int32_t>{2209, 2210, 2211}));
    stats.playCount = 2;
    EXPECT_EQ(Ctrl()->RefreshAccountSongArr(), (std::vector<int32_t>{2212, 2215, 2217}));
    // Owning these five removes them from the choice, so the list moves on to the coin songs 2211,
    // 2214 and 2216.
    for (int id : {2212, 2215, 2217, 2221, 2223}) Profile().AddNewSong(id);
    EXPECT_EQ(Ctrl()->RefreshAccountSongArr(), (std::vector<int32_t>{2211, 2214, 2216}));
}

TEST_F(SongListTest, FewerThanThreeSongsGiveFewerSuggestions) {
    LogEventDataCtrl::Instance()->Data().playCount = 1;
    std::vector<SongList*> all = SongListMgr::Instance()->GetData();
    // Replaces the controller's list with two entries. The rule for the first results skips index
    // 0, so only the entry at index 1 is left to return.
    Ctrl()->songLis = {all[0], all[1]};
    EXPECT_EQ(Ctrl()->RefreshAccountSongArr(), (std::vector<int32_t>{2209}));
    LogEventDataCtrl::Instance()->Data().playCount = 5;
    // The later rule may use the first row too and falls back on songs such as the free 2209. It
    // returns what there is: two ids for two songs, one for one.
    EXPECT_EQ(Ctrl()->RefreshAccountSongArr(), (std::vector<int32_t>{2253, 2209}));
    Ctrl()->songLis = {all[0]};
    EXPECT_EQ(Ctrl()->RefreshAccountSongArr(), (std::vector<int32_t>{2253}));
}

// The screen is never opened: these getters work from the current song id and the table alone.
TEST_F(SongListTest, TheCurrentSongsFactsFallBackWithoutARow) {
    Ctrl()->curSongID = 2221;
    EXPECT_EQ(Ctrl()->GetComboCount(), 50);
    Ctrl()->curSongID = 2210;
    EXPECT_EQ(Ctrl()->GetComboCount(), 30);
    EXPECT_EQ(Ctrl()->GetBloodCount(), 5);
    EXPECT_EQ(Ctrl()->GetEffectType(), 1);
    EXPECT_EQ(Ctrl()->GetSongName(), "Paper Lanterns");
    // No row has this id, so the getters give defaults: combo 50, blood 3, effect 1 and an empty
    // name. Only GetSongData reports the missing row, with null.
    Ctrl()->curSongID = 4242;
    EXPECT_EQ(Ctrl()->GetComboCount(), 50);
    EXPECT_EQ(Ctrl()->GetBloodCount(), 3);
    EXPECT_EQ(Ctrl()->GetEffectType(), 1);
    EXPECT_EQ(Ctrl()->GetSongName(), "");
    EXPECT_EQ(Ctrl()->GetSongData(4242), nullptr);
}

// The reward type is set by the tap itself, so the test does not wait for the ad to finish.
TEST_F(SongListTest, TheOreButtonAsksForAnOreAd) {
    Open();
    Tap(std::string(kSongView) + "/Switch/bg/OreBtn");
    EXPECT_EQ(AdvertMgr::Instance()->aDRewardType(), ADRewardType::OreOpen);
}

}  // namespace
