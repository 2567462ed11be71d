// The pre-run weapon picker on the booted game: the wrapping, snapping carousel, buying,
// unlocking by ad, equipping, and leaving it by "close" and "back".

#include <gtest/gtest.h>

#include <any>
#include <cmath>

#include "config/LanguageMgr.h"
#include "economy/SceneEquipViewCtrl.h"
#include "economy/SingInViewCtrl.h"
#include "economy/WeaponTexts.h"
#include "frame/MessageCtrl.h"
#include "gameplay/GameLogic.h"
#include "platform/render/TextLayout.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/ScrollRect.h"
#include "platform/uikit/Text.h"
#include "player/Bullet.h"
#include "player/Equip.h"
#include "player/PlayerLogic.h"
#include "player/Sword.h"
#include "save/EquipDataMgr.h"
#include "save/UserDataCtrl.h"
#include "tests/economy/EquipShopFixture.h"
#include "ui/ConfirmViewCtrl.h"
#include "ui/GameRunViewCtrl.h"
#include "ui/PatternViewCtrl1.h"

namespace {

using shop_test::ShopGame;

constexpr int kStarter = 1;    // owned and equipped from the start
constexpr int kAdWeapon = 2;   // two rewarded ads
constexpr int kBuyWeapon = 3;  // 300 coins
// These two bounds are what the drag test holds the content's x to: a band two cells wide, from
// three cell widths left of zero to one.
constexpr float kMin = -3.0f * SceneEquipView::ItemWidth;
constexpr float kMax = -SceneEquipView::ItemWidth;
const std::string kPicker = "MainUIRoot/SceneEquipView/";

// Instance() would make the controller if there were none, so HasInstance() is asked first. The
// listener comes off while the pointer is still good, before the instance is reset.
template <typename C>
void Retire() {
    if (!C::HasInstance()) return;
    C* c = C::Instance();
    c->UnRegistEventListen(c);
    C::ResetInstance();
}

// Each test gets its own booted game and fresh controllers for the picker and the mode dialog, so
// scroll position, checked cell and open state don't pass from one test to the next.
class SceneEquipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Retire<SceneEquipViewCtrl>();
        Retire<PatternViewCtrl1>();
        game = std::make_unique<ShopGame>();
        // The picker opens over a waiting run, where the start-up sign-in offer is long gone.
        if (SingInViewCtrl::HasInstance()) SingInViewCtrl::Instance()->DisposeFrom();
    }
    // The game goes first and the two controllers after it, so both are gone by the time the next
    // boot begins.
    void TearDown() override {
        game.reset();
        Retire<SceneEquipViewCtrl>();
        Retire<PatternViewCtrl1>();
    }

    static SceneEquipViewCtrl* Ctrl() { return SceneEquipViewCtrl::Instance(); }
    static SceneEquipView* View() { return Ctrl()->GetSceneEquipView(); }
    // Looks a cell up by weapon ID, not by its place in the list. It gives null when no cell
    // carries that ID, and list items of another type are passed over.
    static SceneEquipItem* Cell(int id) {
        for (const auto& item : View()->lists) {
            auto* cell = dynamic_cast<SceneEquipItem*>(item.get());
            if (cell && cell->ID == id) return cell;
        }
        return nullptr;
    }
    // A null node counts as not shown. The whole hierarchy is asked, so a button under a hidden
    // parent is not shown either, even if its own flag is on.
    static bool Shown(const platform::Node* n) { return n && n->ActiveInHierarchy(); }
    static int Equipped() { return EquipDataMgr::Instance()->data().equipID; }
    // The weapon the sword holds now. It differs from Equipped() during a preview, when a locked
    // weapon is in the hand but the save still names the old one.
    static int InHand() { return PlayerLogic::Instance()->sword()->curIndex; }

    void Open() {
        Ctrl()->OpenFrom();
        // The equipped cell glides to the middle after opening. One frame is not enough for that,
        // as the first-frame test shows, so the tests wait here until it rests.
        game->RunMs(800.0);
    }
    // Centres a cell as a tap on it does and lets it come to rest.
    void Pick(int id) {
        // The cell travels as a SceneEquipItem*, the type Cell() returns. std::any gives a value
        // back only under its exact type, so the sender must keep to that pointer type.
        MessageSend::Send(SceneEquipMes::ItemClick, {std::any(Cell(id))});
        game->RunMs(800.0);
    }

    std::unique_ptr<ShopGame> game;
};

TEST_F(SceneEquipTest, OpeningCentresAndEnlargesTheEquippedWeapon) {
    Open();
    SceneEquipView* view = View();
    ASSERT_NE(view, nullptr);
    // Indexes therefore run from 0 to 20, which is why the bad-index test uses 21 as the first one
    // past the end.
    EXPECT_EQ(view->allItemCount, 21);
    SceneEquipItem* cell = Cell(kStarter);
    ASSERT_EQ(view->BeChecked, cell);
    EXPECT_FLOAT_EQ(cell->RowNode()->LocalScale().x, SceneEquipView::CheckedScale);
    // The glide may stop a fraction off, so one unit of slack is allowed. The scale above is
    // compared as an exact float because it is set to a constant.
    EXPECT_NEAR(view->CellMiddleOffset(cell), 0.0f, 1.0f);
    EXPECT_TRUE(Shown(view->equiped));
    EXPECT_FALSE(Shown(view->equipBtn));
    EXPECT_FALSE(Shown(view->buyBtn));
    EXPECT_FALSE(Shown(view->aDBtn));
    // The weapon model hangs under the checked cell's row, so it moves with that cell.
    EXPECT_EQ(view->equip->Parent(), cell->RowNode());
    EXPECT_FALSE(view->name->text.empty());
}

// While the equipped weapon glides to the middle, the texts and buttons already describe it:
// the screen never shows its template's stand-in texts, nor another weapon's buttons.
TEST_F(SceneEquipTest, TheFirstFrameAlreadyDescribesTheEquippedWeapon) {
    // Weapon 2 is given to the player first. Unowned, it would offer its ad button, and the checks
    // below expect the equipped mark instead.
    EquipDataMgr::Instance()->GetAEquip(kAdWeapon);
    // The second open comes after "back", which keeps the cells where they were left.
    for (const int weapon : {kAdWeapon, kStarter}) {
        SCOPED_TRACE(weapon);
        // The save must name the weapon before OpenFrom(), since opening picks the cell to centre
        // from it.
        EquipDataMgr::Instance()->Equipped(weapon);
        Ctrl()->OpenFrom();
        // Exactly one frame: long enough for the view to appear, too short for the glide to end.
        game->Frames(1);
        SceneEquipView* view = View();
        ASSERT_NE(view, nullptr);
        // Guards the test itself. Were the cell already checked, the texts below would be right
        // for the wrong reason. On the second pass the list still rests on weapon 2, so the
        // starter has a way to glide.
        ASSERT_NE(view->BeChecked, Cell(weapon)) << "the glide is over already: nothing to see";
        const WeaponTexts texts = WeaponTextsOf(weapon);
        EXPECT_EQ(view->name->text, texts.name);
        EXPECT_EQ(view->describe->text, texts.describe);
        EXPECT_TRUE(Shown(view->equiped));
        EXPECT_FALSE(Shown(view->aDBtn));
        EXPECT_FALSE(Shown(view->equipBtn));
        EXPECT_FALSE(Shown(view->progress->GetNode()));
        game->RunMs(800.0);
        EXPECT_EQ(view->BeChecked, Cell(weapon));
        EXPECT_EQ(view->name->text, texts.name);
        Ctrl()->SceneEquipBackClick();
        game->Frames(1);
    }
}

TEST_F(SceneEquipTest, DraggingFarEitherWayWrapsWithinThreeCells) {
    Open();
    SceneEquipView* view = View();
    platform::Node* content = view->Content();
    // Left first, then right, so both ends of the band are crossed. The second direction starts
    // from wherever the first one left the cells.
    for (const float step : {-150.0f, 150.0f}) {
        for (int i = 0; i < 80; ++i) {
            // The step is added to the position read back now, not to a running sum, because
            // wrapping may have shifted the content since the last step.
            view->scrollRect->SetContentPosition({view->ContentX() + step, 0.0f});
            game->Frames(1);
            ASSERT_GE(view->ContentX(), kMin) << step << " frame " << i;
            ASSERT_LE(view->ContentX(), kMax) << step << " frame " << i;
        }
        // Neighbours stay one cell apart across the seam.
        const auto& cells = content->Children();
        // Starts at 1 to compare each cell with the one before it. Child order must match the
        // order on screen, so a cell that crosses the seam has to move among the children too.
        for (size_t i = 1; i < cells.size(); ++i) {
            EXPECT_NEAR(cells[i]->GetComponent<platform::RectTransform>()->AnchoredPosition().x -
                            cells[i - 1]->GetComponent<platform::RectTransform>()->AnchoredPosition().x,
                        SceneEquipView::ItemWidth, 0.01f);
        }
    }
    // 80 × 150 is more than two full turns: cells have moved across the seam.
    EXPECT_NE(content->Children().front().get(), Cell(kStarter)->RowNode());
}

TEST_F(SceneEquipTest, ReleaseCentresTheCellWithinHalfACellOfTheMiddle) {
    struct Case {
        float offset;  // of the starter's right neighbour from the middle
        int snapped;
    };
    // The first two cases leave weapon 2 nearest the middle, once on each side. At 130 it has
    // passed half a cell, so the starter on its left is nearer and must win.
    for (const Case c : {Case{40.0f, kAdWeapon}, Case{-90.0f, kAdWeapon}, Case{130.0f, kStarter}}) {
        Open();
        SceneEquipView* view = View();
        const float now = view->CellMiddleOffset(Cell(kAdWeapon));
        // Cells move with the content, so shifting it by the difference puts the neighbour at the
        // wanted offset. A cell now at 200 that should stand at 40 needs the content moved by
        // -160.
        view->SetContentPos({view->ContentX() + (c.offset - now), 0.0f});
        // Stands in for the finger being lifted; the content was placed directly, without a drag.
        view->SnapToMiddle();
        game->RunMs(800.0);
        SceneEquipItem* cell = Cell(c.snapped);
        EXPECT_NEAR(view->CellMiddleOffset(cell), 0.0f, 1.0f) << c.offset;
        EXPECT_EQ(view->BeChecked, cell) << c.offset;
        EXPECT_FLOAT_EQ(cell->RowNode()->LocalScale().x, SceneEquipView::CheckedScale) << c.offset;
        // Disposing the picker lets the next case open centred on the starter again, not where
        // this one came to rest.
        Ctrl()->DisposeFrom();
    }
}

TEST_F(SceneEquipTest, BuyingWithTooFewCoinsOpensTheCoinOfferAndChargesNothing) {
    Open();
    // One coin short of the price of 300, the closest amount that must still be refused.
    UserDataCtrl::Instance()->data().goldCount = 299;
    Pick(kBuyWeapon);
    SceneEquipView* view = View();
    ASSERT_TRUE(Shown(view->buyBtn));
    EXPECT_EQ(view->costText->text, "300");
    game->Tap(kPicker + "BuyGoldBtn");
    EXPECT_TRUE(ShopGame::CoinsOpen());
    EXPECT_EQ(ShopGame::Gold(), 299);
    EXPECT_EQ(Equipped(), kStarter);
    // No record at all may be left behind, not even one marked as unowned.
    EXPECT_EQ(EquipDataMgr::Instance()->Find(kBuyWeapon), nullptr);
    EXPECT_TRUE(Shown(view->buyBtn));

    // The coin offer is closed before the second try, so that the next tap is made on the picker
    // alone.
    CoinsViewCtrl::Instance()->DisposeFrom();
    UserDataCtrl::Instance()->data().goldCount = 350;
    game->Tap(kPicker + "BuyGoldBtn");
    // More than a run pays: nothing goes before the player says yes.
    ASSERT_TRUE(ConfirmViewCtrl::Instance()->IsAsking());
    EXPECT_EQ(ShopGame::Gold(), 350);
    EXPECT_EQ(Equipped(), kStarter);
    game->Tap("TripleUIRoot/Confirm/bg/Yes");
    // 350 - 300 = 50: the price is taken once, and only after the yes. The same answer also equips
    // the weapon in the save and puts it in the hand.
    EXPECT_EQ(ShopGame::Gold(), 50);
    EXPECT_EQ(Equipped(), kBuyWeapon);
    EXPECT_EQ(InHand(), kBuyWeapon);
    EXPECT_TRUE(Shown(view->equiped));
    EXPECT_FALSE(Shown(view->buyBtn));
}

TEST_F(SceneEquipTest, SecondAdvertisementUnlocksOnceAndEquips) {
    // One of the two ads counts as watched already, so the label reads "1/2" and the next ad is
    // the one that unlocks.
    EquipDataMgr::Instance()->AddProgress(kAdWeapon);
    Open();
    // The starter's right neighbour, tapped as the player does.
    game->Tap(kPicker + "EquipList/Viewport/Content/Item2");
    game->RunMs(800.0);
    ASSERT_EQ(View()->BeChecked, Cell(kAdWeapon));
    SceneEquipView* view = View();
    ASSERT_TRUE(Shown(view->aDBtn));
    EXPECT_TRUE(Shown(view->progress->GetNode()));
    EXPECT_EQ(view->progress->text, "1/2");
    // Still a preview: the hand shows it, the save does not.
    EXPECT_EQ(InHand(), kAdWeapon);
    EXPECT_EQ(Equipped(), kStarter);

    game->Tap(kPicker + "ADBtn");
    // The reward arrives during the ad, so the whole of it is run before progress is read.
    game->RunMs(ShopGame::WholeAdMs());
    EXPECT_EQ(EquipDataMgr::Instance()->GetProgress(kAdWeapon), 2);
    ASSERT_NE(EquipDataMgr::Instance()->Find(kAdWeapon), nullptr);
    EXPECT_EQ(EquipDataMgr::Instance()->Find(kAdWeapon)->isGet, 1);
    EXPECT_EQ(Equipped(), kAdWeapon);
    EXPECT_EQ(InHand(), kAdWeapon);
    EXPECT_FALSE(Shown(view->progress->GetNode()));
    EXPECT_TRUE(Shown(view->equiped));

    // A late second report pays nothing more.
    MessageSend::Send(SceneEquipMes::ADRefesh, {std::any(kAdWeapon)});
    EXPECT_EQ(EquipDataMgr::Instance()->GetProgress(kAdWeapon), 2);
    int records = 0;
    // Each comparison adds 1 or 0, so this counts the save's records of weapon 2. A second unlock
    // that appended another record would give 2.
    for (const EquipData& r : EquipDataMgr::Instance()->data().equipDatas) records += r.id == kAdWeapon;
    EXPECT_EQ(records, 1);
}

TEST_F(SceneEquipTest, EquippingChangesSaveHandAndTheThrownModel) {
    // The chest makes the weapon the player's without coins or a dialog, so picking its cell is no
    // locked preview. No equip button is tapped in this test.
    EquipDataMgr::Instance()->GetChestEquip(kBuyWeapon);
    Open();
    Pick(kBuyWeapon);
    EXPECT_EQ(Equipped(), kBuyWeapon);
    EXPECT_EQ(InHand(), kBuyWeapon);
    EXPECT_EQ(View()->equip->Parent(), Cell(kBuyWeapon)->RowNode());
    // The thrown weapon has its own model, apart from the one in the hand, so it is checked
    // separately by the name of its root node.
    const Equip* thrown = PlayerLogic::Instance()->bullet()->equip;
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->Root()->Name(), "Comet01");
}

TEST_F(SceneEquipTest, ClosingAfterALockedPreviewStartsWithTheSavedWeapon) {
    // Opened by the run screen's weapon button while the run waits for its first touch.
    GameLogic::Instance()->SetState(GameState::RunWait);
    // Called only so that the controller exists: it has to be there to hear the message on the
    // next line.
    GameRunViewCtrl::Instance();
    MessageSend::Send(RunningMes::SceneEquip);
    game->RunMs(800.0);
    ASSERT_TRUE(Ctrl()->IsOpen);
    Pick(kBuyWeapon);
    // The weapon is not bought, so the hand holds a preview that closing must undo.
    ASSERT_EQ(InHand(), kBuyWeapon);
    // The last tapped cell is ignored even after a drag.
    Ctrl()->SceneEquipItemClick(Cell(kBuyWeapon));
    // A tap on the cell that is already checked must leave the index where it was.
    EXPECT_EQ(Ctrl()->ChcekIndex, Cell(kBuyWeapon)->listIndex);

    game->Tap(kPicker + "close");
    // Closing moves the waiting run on to BlockRun and puts the saved weapon back in the hand, so
    // the run doesn't start with a locked one.
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::BlockRun);
    EXPECT_EQ(InHand(), kStarter);
    EXPECT_EQ(Equipped(), kStarter);
    // Either the controller is gone or it has no view. HasInstance() comes first because
    // Instance() would make a new controller.
    EXPECT_FALSE(SceneEquipViewCtrl::HasInstance() && SceneEquipViewCtrl::Instance()->GetSceneEquipView());
}

// Unlike "close", "back" keeps the view and merely hides it, so both its existence and its hidden
// state are checked. The preview is undone in the same way.
TEST_F(SceneEquipTest, BackHidesThePickerAndOpensTheModeDialog) {
    Open();
    Pick(kAdWeapon);
    game->Tap(kPicker + "back");
    EXPECT_FALSE(Ctrl()->IsOpen);
    EXPECT_EQ(InHand(), kStarter);
    ASSERT_NE(Ctrl()->GetSceneEquipView(), nullptr);
    EXPECT_FALSE(Ctrl()->GetSceneEquipView()->IsShown());
    ASSERT_TRUE(PatternViewCtrl1::HasInstance());
    ASSERT_NE(PatternViewCtrl1::Instance()->GetView(), nullptr);
    EXPECT_TRUE(PatternViewCtrl1::Instance()->GetView()->IsShown());
}

TEST_F(SceneEquipTest, BadIndexesAndAnUnknownEquippedWeaponChangeNothing) {
    // No cell has ID 777, so the picker opens with nothing checked. It is set before Open(), which
    // reads the save.
    EquipDataMgr::Instance()->data().equipID = 777;
    // Enough for the 300-coin weapon, so a purchase let through by a bad index would show in the
    // balance and not stop for want of coins.
    UserDataCtrl::Instance()->data().goldCount = 5000;
    Open();
    SceneEquipView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->BeChecked, nullptr);
    // Just below the list, just past its end, and far outside it.
    for (const int index : {-1, 21, 999}) {
        for (const SceneEquipMes id : {SceneEquipMes::CheckOne, SceneEquipMes::EquipClick,
                                       SceneEquipMes::BuyClick, SceneEquipMes::ADClick}) {
            MessageSend::Send(id, {std::any(index)});
        }
    }
    // The cast matters: a bare nullptr would be stored as std::nullptr_t, not as the null cell
    // pointer this message carries.
    MessageSend::Send(SceneEquipMes::ItemClick, {std::any(static_cast<SceneEquipItem*>(nullptr))});
    game->RunMs(100.0);
    EXPECT_EQ(Equipped(), 777);
    EXPECT_EQ(ShopGame::Gold(), 5000);
    EXPECT_FALSE(ShopGame::CoinsOpen());
    // The picker still works afterwards: the free starter offers its equip button.
    Pick(kStarter);
    EXPECT_EQ(view->BeChecked, Cell(kStarter));
    ASSERT_TRUE(Shown(view->equipBtn));
    game->Tap(kPicker + "EquipBtn");
    // A valid choice replaces the unknown ID in the save.
    EXPECT_EQ(Equipped(), kStarter);
    EXPECT_TRUE(Shown(view->equiped));
}

TEST_F(SceneEquipTest, EveryWeaponsTextsFitInEveryLanguage) {
    Open();
    SceneEquipView* view = View();
    // The pointers are taken once and used for every language: the view stays open, and only the
    // contents of its texts change.
    const std::vector<std::pair<std::string, platform::Text*>> texts = {
        {"name", view->name},
        {"describe", view->describe},
        {"EquipBtn", view->equipBtn->Find("Text")->GetComponent<platform::Text>()},
        {"ADBtn", view->aDBtn->Find("Text")->GetComponent<platform::Text>()},
        {"close", view->Find("close/Text")->GetComponent<platform::Text>()},
        {"title", view->Find("title")->GetComponent<platform::Text>()}};
    for (const Country country :
         {Country::Arabic,   Country::Chinese,     Country::English,    Country::French,
          Country::German,   Country::Hungarian,   Country::Indonesian, Country::Italian,
          Country::Japanese, Country::Korean,      Country::Polish,     Country::Portuguese,
          Country::Romanian, Country::Belarusian,  Country::Spanish,    Country::Thailanguage,
          Country::Turkish,  Country::Ukrainian,   Country::Vietnamese, Country::ChineseSimplified,
          Country::Farsi,    Country::BahasaMelayu}) {
        LanguageMgr::Instance()->SetCountry(country);
        // Changing the country alone does not redo the open view; this call writes its fixed
        // labels again.
        Ctrl()->SetLanguage();
        for (const auto& item : view->lists) {
            // Takes the weapon's ID, not its list index. Each weapon is tried because names and
            // descriptions differ in length.
            view->SetName(static_cast<SceneEquipItem*>(item.get())->ID);
            for (const auto& [what, text] : texts) {
                const platform::UiRect rect = platform::RectTransform::RectOf(text->GetNode());
                const glm::vec2 box{rect.width, rect.height};
                const platform::TextLayout& layout = text->Layout(box, 1.0f);
                // Half a unit of slack absorbs rounding in the measured size.
                EXPECT_LE(layout.size.x, box.x + 0.5f)
                    << what << " " << static_cast<int>(country) << " " << text->text;
                EXPECT_LE(layout.size.y, box.y + 0.5f)
                    << what << " " << static_cast<int>(country) << " " << text->text;
                // An empty text fits any box, so a missing translation would pass the two size
                // checks unnoticed.
                EXPECT_FALSE(text->text.empty()) << what << " " << static_cast<int>(country);
            }
        }
    }
}

}  // namespace
