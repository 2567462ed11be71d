// The mode dialogs: a fresh dialog selects Simple, each choice sets the song length and the
// difficulty model of the block stream and shows itself selected.

#include <gtest/gtest.h>

#include "config/LanguageMgr.h"
#include "gameplay/BlockLogic.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Text.h"
#include "tests/ui/SongListFixture.h"

namespace {

using namespace songlist_test;

// Checks the two mode dialogs over the song list, one with an Expert choice and one without. A
// choice writes the song length, difficulty model and game model into the BlockLogic singleton,
// and Current reads the three back as one Mode to compare. That state outlives a dialog, so both
// tests first leave another mode behind and then open the dialog, which has to return to Simple.
constexpr const char* kDialog1 = "MainScript/UICamera/Canvas/TripleUIRoot/PatternView1";
constexpr const char* kDialog = "MainScript/UICamera/Canvas/TripleUIRoot/PatternView";

struct Mode {
    SongLenth length;
    DifficultyModel model;
    GameModel game;
};

Mode Current() {
    BlockLogic* b = BlockLogic::Instance();
    return {b->songLenth, b->m_DifficultyModel, b->m_GameModel};
}

void ExpectMode(Mode want) {
    const Mode got = Current();
    EXPECT_EQ(got.length, want.length);
    EXPECT_EQ(got.model, want.model);
    EXPECT_EQ(got.game, want.game);
}

using PatternViewTest = SongListTest;

TEST_F(PatternViewTest, EachChoiceSetsTheModeAndShowsItselfSelected) {
    // Left over from an earlier run.
    PatternViewCtrl1::DifficultyClick();
    PatternViewCtrl1::Instance()->OpenFrom();
    ui->Frames(1);
    PatternView1* view = PatternViewCtrl1::Instance()->GetPatternView();
    ASSERT_NE(view, nullptr);
    ExpectMode({SongLenth::Short, DifficultyModel::None, GameModel::Simple});
    const std::string d = kDialog1;
    EXPECT_FALSE(Shown(d + "/Greey"));
    EXPECT_TRUE(view->Difficulty->Interactable());
    EXPECT_EQ(view->Ui()->Find("Difficulty/Text")->GetComponent<platform::Text>()->text,
              LanguageMgr::Instance()->GetString(LanguageID::game_expert));

    struct Case {
        const char* button;
        Mode mode;
        const char* marker;
    };
    // Simple comes last, so Short and None must really be set again after the Expert choice and
    // cannot be left over from the opening.
    const Case cases[] = {
        {"Full", {SongLenth::Long, DifficultyModel::None, GameModel::Full}, "Fulled"},
        {"Difficulty", {SongLenth::Long, DifficultyModel::Difficulty, GameModel::Difficult}, "Difficultyed"},
        {"simpleness", {SongLenth::Short, DifficultyModel::None, GameModel::Simple}, "Simpled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Tap(d + "/" + c.button);
        ExpectMode(c.mode);
        for (const Case& other : cases) {
            // Both loops refer to elements of the same array, so comparing addresses finds the
            // chosen row. For that row the marker replaces the button; for the others it is the
            // reverse.
            const bool chosen = &other == &c;
            EXPECT_EQ(Shown(d + "/" + other.marker), chosen) << other.marker;
            EXPECT_EQ(Shown(d + "/" + other.button), !chosen) << other.button;
        }
    }

    // Called directly because the Greey node is hidden here and offers nothing to tap.
    PatternViewCtrl1::GreeyClick();
    EXPECT_EQ(Toast(), "Try the Expert tab in the right corner");
}

TEST_F(PatternViewTest, TheDialogWithoutExpertOffersSimpleAndFull) {
    PatternViewCtrl1::FullClick();
    PatternViewCtrl::Instance()->OpenFrom();
    ui->Frames(1);
    ASSERT_NE(PatternViewCtrl::Instance()->GetPatternView(), nullptr);
    ExpectMode({SongLenth::Short, DifficultyModel::None, GameModel::Simple});
    const std::string d = kDialog;
    // This dialog has no such node at all, which is more than having it hidden.
    EXPECT_FALSE(Node(d + "/Difficulty"));
    Tap(d + "/Full");
    ExpectMode({SongLenth::Long, DifficultyModel::None, GameModel::Full});
    EXPECT_TRUE(Shown(d + "/Fulled"));
    EXPECT_FALSE(Shown(d + "/Simpled"));
}

}  // namespace
