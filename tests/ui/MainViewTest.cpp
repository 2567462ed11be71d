// The main menu on the booted game: opened at boot with its music, the two pages and the
// coins dialog they choose, the coin count-up, the gift counter, the way back from the
// results, the background motion and the system back key.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/SystemBack.h"
#include "config/LanguageMgr.h"
#include "economy/CoinsViewCtrl.h"
#include "economy/EquipCoinsViewCtrl.h"
#include "economy/EquipViewCtrl.h"
#include "economy/PurchaseConfirm.h"
#include "economy/SingInViewCtrl.h"
#include "frame/CommonComs.h"
#include "frame/MessageCtrl.h"
#include "frame/PoolMgr.h"
#include "gameplay/GameLogic.h"
#include "music/AudioMgr.h"
#include "music/AuditionMgr.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/headless/HeadlessTap.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/device/Device.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneGraph.h"
#include "platform/store/Paths.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Text.h"
#include "save/SingInDataCtrl.h"
#include "save/UserDataCtrl.h"
#include "tests/support/Pictures.h"
#include "tests/ui/UiGame.h"
#include "ui/AccountViewCtrl.h"
#include "ui/ConfirmViewCtrl.h"
#include "ui/LBX.h"
#include "ui/LX.h"
#include "ui/MainBGViewCtrl.h"
#include "ui/MainViewCtrl.h"
#include "ui/SongPreview.h"
#include "ui/SongViewCtrl.h"

namespace {

using namespace ui_test;

// Checks the main menu of a freshly booted game through taps, controller calls, messages and the
// system back key, reading labels, shown views, the playing clip and drawn pixels. MainViewTest
// brings up audio, boots the game, replaces the boot's menu controllers and opens the menu again;
// MainViewPicture adds a camera to the same set-up. Two clocks matter: animations advance with
// stepped frames, while music is decoded in real time, so waits for it use a deadline and short
// sleeps. The language, wall clock and quit request are global, and tests that change them put
// them back.
constexpr const char* kMain = "MainScript/UICamera/Canvas/MainUIRoot/MainView/";

// Drops a controller's singleton so that the next Instance() call makes a new one. The listeners
// come off first, while the object still exists, so that later messages do not go to a controller
// that is gone.
template <typename C>
void Retire() {
    // Instance() would create the controller just to throw it away, so its existence is asked
    // first.
    if (!C::HasInstance()) return;
    C* c = C::Instance();
    c->UnRegistEventListen(c);
    C::ResetInstance();
}

// A view that the manager does not know counts as not shown, so a false answer covers both a
// closed screen and one that was never opened.
bool Shown(UIView id) {
    ViewBase* v = UIManager::Instance()->GetView(id);
    return v && v->IsShown();
}

// The game is held by pointer and not by value because its lifetime has to sit inside that of the
// audio: made after InitAudio and destroyed before ShutdownAudio.
struct MainViewTest : ::testing::Test {
    std::unique_ptr<UiGame> ui;

    void SetUp() override {
        // Audio must be ready before the game is built, since the boot starts the menu's music.
        platform::InitAudio(platform::CreateFrameClockedAudioDriver());
        ui = std::make_unique<UiGame>();
        UserDataCtrl::Instance()->WriteNovice();
        // The boot's screens belong to a screen manager the test game has replaced: start
        // from fresh ones and open the menu as the boot does.
        Retire<MainViewCtrl>();
        Retire<SongViewCtrl>();
        Retire<EquipViewCtrl>();
        // Retire drops the controllers but the boot's nodes stay in the scene. They have the same
        // paths as the new screens, and taps find their target by path, so a stale node could take
        // a tap meant for the new one.
        for (const char* name : {"MainView", "SongView", "EquipView"}) {
            if (platform::Node* stale = platform::SceneGraph::Instance().FindByPath(
                    std::string("MainScript/UICamera/Canvas/MainUIRoot/") + name))
                stale->Destroy();
        }
        // A frame passes between destroying the old nodes and opening the menu at the same paths.
        ui->Frames(1);
        MainViewCtrl::Instance()->OpenFrom();
        ui->Frames(1);
    }
    // Undoes SetUp from the outside in: open dialogs while the game is still alive, then the game,
    // then the menu controllers, and the audio last.
    void TearDown() override {
        // The plus turns each lambda, which captures nothing, into a plain function pointer. The
        // two then share one type, which the braced list needs to be looped over.
        for (auto dispose : {+[] {
                                 if (CoinsViewCtrl::HasInstance()) CoinsViewCtrl::Instance()->DisposeFrom();
                             },
                             +[] {
                                 if (EquipCoinsViewCtrl::HasInstance())
                                     EquipCoinsViewCtrl::Instance()->DisposeFrom();
                             }})
            dispose();
        // TearDown also runs when a derived SetUp skipped before the game was built. The pointer
        // is then null, which reset allows, and Retire looks for an instance first.
        ui.reset();
        Retire<MainViewCtrl>();
        Retire<SongViewCtrl>();
        Retire<EquipViewCtrl>();
        platform::ShutdownAudio();
    }
    MainViewCtrl* Ctrl() { return MainViewCtrl::Instance(); }
    MainView* View() { return Ctrl()->GetMainView(); }
    // The path is relative to the menu's own root. Nodes elsewhere, such as the confirm dialog or
    // the song list, need TapNode with their full path. The three frames give the press time to
    // reach its handler.
    void Tap(const std::string& path) {
        platform::headless::TapNode(ui->NextFrame(), std::string(kMain) + path);
        ui->Frames(3);
    }
    // The built-in music may be absent from the content folder. Tests ask this first and skip
    // their music checks, rather than waiting out the whole deadline.
    static bool HaveMenuMusic() {
        return std::filesystem::exists(platform::DefaultFolders().content / "mp3" / "0.mp3");
    }
    // Frames until the menu music plays (it is decoded in the background, in real time: a
    // loaded machine may take seconds).
    bool WaitForMusic() {
        // The limit is in real seconds and not in frames, because stepping frames faster does not
        // make the decoder finish sooner.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            ui->Frames(1);
            // True for whatever clip is playing; a test that cares which one has to check its name
            // as well.
            if (CommonComs::AudioSour && CommonComs::AudioSour->IsPlaying()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

TEST_F(MainViewTest, BootOpensTheMenuOnTheSongListWithItsMusic) {
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(View()->IsShown());
    EXPECT_TRUE(Shown(UIView::SongView));
    EXPECT_FALSE(Shown(UIView::EquipView));
    EXPECT_EQ(Ctrl()->mainSwitch, MainSwitch::Music);
    EXPECT_EQ(View()->goldText->text, std::to_string(UserDataCtrl::Instance()->GetAllGold()));
    // Both background images carry the menu background and are on.
    ASSERT_NE(CommonComs::MainImage1, nullptr);
    EXPECT_TRUE(CommonComs::MainImage1->Enabled());
    EXPECT_NE(CommonComs::MainImage1->sprite, nullptr);
    EXPECT_EQ(CommonComs::MainImage1->sprite, CommonComs::MainImage2->sprite);
    // The hammer waits out of sight for two seconds.
    ASSERT_NE(View()->effect, nullptr);
    EXPECT_EQ(View()->effect->LocalPosition().x, -5000.0f);
    // 130 frames are a little over two seconds at 60 a second, just past the hammer's wait.
    ui->Frames(130);
    EXPECT_EQ(View()->effect->LocalPosition().x, View()->effectPos.x);
    // Skipped this late so that the checks above still count on a machine without the music.
    if (!HaveMenuMusic()) GTEST_SKIP() << "the built-in music is not generated";
    EXPECT_TRUE(WaitForMusic());
    EXPECT_NE(MainBGViewCtrl::Instance()->BGClip(), nullptr);
}

TEST_F(MainViewTest, PagesSwitchAndTheCoinButtonOpensTheDialogOfThePageShown) {
    Tap("Bottom/Equip");
    EXPECT_EQ(Ctrl()->mainSwitch, MainSwitch::Equip);
    EXPECT_TRUE(Shown(UIView::EquipView));
    EXPECT_FALSE(Shown(UIView::SongView));
    // The button of the page on show is switched off, so it cannot be pressed again for the page
    // already open.
    EXPECT_FALSE(View()->equipBtn->Interactable());
    EXPECT_TRUE(View()->equipBG->GetNode()->ActiveSelf());
    EXPECT_FALSE(View()->musicBG->GetNode()->ActiveSelf());
    Tap("Top/Gold");
    EXPECT_TRUE(Shown(UIView::EquipCoinsView));
    EXPECT_FALSE(Shown(UIView::CoinsView));
    // Closed before the next taps, which aim at the menu under the dialog.
    EquipCoinsViewCtrl::Instance()->DisposeFrom();

    Tap("Bottom/Music");
    EXPECT_EQ(Ctrl()->mainSwitch, MainSwitch::Music);
    EXPECT_TRUE(Shown(UIView::SongView));
    EXPECT_FALSE(Shown(UIView::EquipView));
    Tap("Top/Gold");
    EXPECT_TRUE(Shown(UIView::CoinsView));
    CoinsViewCtrl::Instance()->DisposeFrom();

    // Back from the settings the general dialog is the one, whatever page was last.
    Tap("Bottom/Equip");
    // Called from the weapon page, so that the return to the song page is a real change and not
    // the state it was already in.
    Ctrl()->SettingBack();
    EXPECT_EQ(Ctrl()->mainSwitch, MainSwitch::Music);
    EXPECT_FALSE(View()->musicBtn->Interactable());
    Tap("Top/Gold");
    EXPECT_TRUE(Shown(UIView::CoinsView));
}

TEST_F(MainViewTest, TheCoinCounterCountsUpToTheNewTotal) {
    // Lets the counter settle on the current total before the total changes.
    ui->Frames(2);
    const int before = UserDataCtrl::Instance()->GetAllGold();
    UserDataCtrl::Instance()->AddGold(300);
    // AddGold changes the saved total; the message is what makes the menu look at it.
    MessageSend::Send(MainMes::RefeshGold);
    // The target moves at once, while the label catches up over the frames below.
    EXPECT_EQ(View()->TargetGold(), before + 300);
    // It passes through the numbers between, never jumping to the end.
    bool between = false;
    int last = before;
    for (int i = 0; i < 40; ++i) {
        ui->Frames(1);
        const int shown = std::stoi(View()->goldText->text);
        EXPECT_GE(shown, last);
        // Strictly between the two totals. Starting from 0, a label of 150 counts but 0 and 300 do
        // not, so a counter that jumped straight to the end would pass the rising check and still
        // fail here.
        between = between || (shown > before && shown < before + 300);
        last = shown;
    }
    EXPECT_TRUE(between);
    // The count has to be finished within the 40 frames, two thirds of a second.
    EXPECT_EQ(View()->goldText->text, std::to_string(before + 300));
}

TEST_F(MainViewTest, FiveGiftRewardsPayAndThenTheGiftGoes) {
    const int before = UserDataCtrl::Instance()->GetAllGold();
    for (int i = 1; i <= 5; ++i) {
        // Looked at before each reward, so the gift must still be there for the fifth and may go
        // only after it.
        EXPECT_TRUE(View()->gift->ActiveSelf()) << i;
        // One call pays one reward and takes one off the counter: five of 200 make the 1000
        // checked below, and the label runs from 4 down to 0.
        Ctrl()->UpdateTitle(200);
        EXPECT_EQ(View()->giftCount->text, std::to_string(5 - i));
    }
    EXPECT_FALSE(View()->gift->ActiveSelf());
    EXPECT_EQ(UserDataCtrl::Instance()->GetAllGold(), before + 1000);
    // Closing and reopening the menu in the same launch keeps the count.
    Ctrl()->CloseFrom();
    Ctrl()->OpenFrom();
    EXPECT_FALSE(View()->gift->ActiveSelf());
}

TEST_F(MainViewTest, TheRunStartClosesTheMenuAndTheResultsLeadBackToItWithItsMusic) {
    const bool music = HaveMenuMusic();
    if (music) {
        ASSERT_TRUE(WaitForMusic());
    }
    // Getting a run ready closes the menu and its song page, but the controller keeps its view, so
    // View() can still be asked.
    GameLogic::Instance()->GameReady();
    EXPECT_FALSE(View()->IsShown());
    EXPECT_FALSE(Shown(UIView::SongView));
    AudioMgr::Instance()->StopAudition();  // as the run's scene does
    // The state is set by hand to reach the results without playing a run.
    GameLogic::Instance()->SetState(GameState::Account);
    AccountViewCtrl::Instance()->OpenFrom();
    AccountViewCtrl::Instance()->BackMain();
    // These two frames are all the time the music gets. There is no WaitForMusic on this path,
    // because a kept clip needs no second decoding.
    ui->Frames(2);
    EXPECT_TRUE(View()->IsShown());
    EXPECT_TRUE(Shown(UIView::SongView));
    EXPECT_TRUE(MainBGViewCtrl::Instance()->IsOpen());
    if (!music) GTEST_SKIP() << "the built-in music is not generated";
    // The kept clip plays again at once.
    EXPECT_TRUE(CommonComs::AudioSour->IsPlaying());
}

TEST_F(MainViewTest, BackOnTheMenuAsksWhetherToQuitAndOnlyYesQuits) {
    constexpr const char* kConfirm = "MainScript/UICamera/Canvas/TripleUIRoot/Confirm/bg/";
    // True means that the back key found something to do here.
    EXPECT_TRUE(app::SystemBack());
    ui->Frames(1);
    ASSERT_TRUE(Shown(UIView::ConfirmView));
    auto* question = platform::SceneGraph::Instance().FindByPath(std::string(kConfirm) + "Text");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->GetComponent<platform::Text>()->text,
              LanguageMgr::Instance()->GetString(LanguageID::quit_exit));
    // Back again is "No": the question goes, the menu stays, nobody quits.
    EXPECT_TRUE(app::SystemBack());
    ui->Frames(2);
    EXPECT_FALSE(Shown(UIView::ConfirmView));
    EXPECT_TRUE(View()->IsShown());
    // The back key must close the question without answering yes, so the quit request is checked
    // apart from the dialog.
    EXPECT_FALSE(app::QuitRequested());
    // A tap on the menu behind the question reaches only the dim.
    app::SystemBack();
    ui->Frames(1);
    // The settings button is a live target when nothing covers it, so the settings staying closed
    // shows that the question took the tap.
    Tap("Top/Setting");
    EXPECT_TRUE(Shown(UIView::ConfirmView));
    EXPECT_FALSE(Shown(UIView::SettingView));
    platform::headless::TapNode(ui->NextFrame(), std::string(kConfirm) + "No");
    ui->Frames(3);
    EXPECT_FALSE(Shown(UIView::ConfirmView));
    EXPECT_FALSE(app::QuitRequested());
    app::SystemBack();
    ui->Frames(1);
    platform::headless::TapNode(ui->NextFrame(), std::string(kConfirm) + "Yes");
    ui->Frames(3);
    EXPECT_FALSE(Shown(UIView::ConfirmView));
    EXPECT_TRUE(app::QuitRequested());
    // The request is a global flag and would still be raised for the next test.
    app::ClearQuitRequest();
}

TEST_F(MainViewTest, BackClosesTheTopDialog) {
    CoinsViewCtrl::Instance()->OpenFrom();
    ASSERT_TRUE(Shown(UIView::CoinsView));
    EXPECT_TRUE(app::SystemBack());
    ui->Frames(2);
    EXPECT_FALSE(Shown(UIView::CoinsView));
    // One press takes away one layer: the dialog goes and the menu under it stays.
    EXPECT_TRUE(View()->IsShown());
}

TEST_F(MainViewTest, TappingACoverPlaysItsSongsPreviewAndTappingAgainBringsTheMenuMusicBack) {
    if (!HaveMenuMusic()) GTEST_SKIP() << "no built-in songs";
    ASSERT_TRUE(WaitForMusic());
    const std::string songs = "MainScript/UICamera/Canvas/MainUIRoot/SongView/SongList/Viewport/Content/";
    auto cover = [&](int id) { return songs + "Song" + std::to_string(id) + "/icon"; };
    auto tapCover = [&](int id) {
        platform::headless::TapNode(ui->NextFrame(), cover(id));
        ui->Frames(3);
    };
    // Gives a fixed word when nothing plays, so a source that still holds its clip after stopping
    // is not taken for one that is playing it.
    auto playingName = [] {
        const auto& clip = CommonComs::AudioSour->Clip();
        return CommonComs::AudioSour->IsPlaying() && clip ? clip->name : std::string("(silent)");
    };
    // 2209 is built in: decoded in the background, then fifteen seconds of it play.
    tapCover(2209);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Steps frames while the clip is decoded and gives up after twenty real seconds; the assertion
    // after the loop then reports it.
    while (!SongPreview::Instance()->Playing() && std::chrono::steady_clock::now() < deadline) {
        ui->Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(SongPreview::Instance()->Playing());
    // The preview is a clip of its own with its own name, cut to kSeconds, and not the whole song
    // stopped early.
    EXPECT_EQ(playingName(), "2209 preview");
    EXPECT_NEAR(CommonComs::AudioSour->Clip()->LengthSeconds(), SongPreview::kSeconds, 0.01);
    EXPECT_EQ(AuditionMgr::Instance()->ClickID, 2209);
    SongItemView* row = SongViewCtrl::Instance()->GetSongItemByID(2209);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->auditionState, SongItemView::AuditionState::Play);

    tapCover(2209);  // again: stop
    EXPECT_FALSE(SongPreview::Instance()->Playing());
    // The row's state and ClickID are checked together, since both must let go of the song; a
    // ClickID of -1 stands for no song.
    EXPECT_EQ(row->auditionState, SongItemView::AuditionState::Pause);
    EXPECT_EQ(AuditionMgr::Instance()->ClickID, -1);
    // WaitForMusic accepts any clip, so the name check after it is what proves that the menu music
    // is back.
    ASSERT_TRUE(WaitForMusic());
    EXPECT_EQ(playingName(), "0");

    // 2210 has not been downloaded: no preview, no download, the menu music plays on.
    tapCover(2210);
    EXPECT_EQ(SongPreview::Instance()->SongId(), -1);
    EXPECT_EQ(playingName(), "0");
    EXPECT_EQ(SongViewCtrl::Instance()->GetSongItemByID(2210)->auditionState,
              SongItemView::AuditionState::Pause);
}

// After the boot the sign-in dialog is one tap away: the button shows the day a claim takes
// and a mark while it is due, and opens the dialog whether or not it is.
TEST_F(MainViewTest, TheSignInButtonShowsTheDayAndOpensTheDialogAtAnyTime) {
    // Noon keeps the cases clear of midnight: an hour earlier is still the same local day, and
    // 86400 seconds earlier is the day before.
    const int64_t noon = platform::LocalToUnix(platform::DateTime{2026, 6, 10, 12, 0, 0});
    // The clock takes milliseconds while the sign-in record holds seconds, hence the factor of
    // 1000.
    platform::SetWallClockForTest(noon * 1000);
    SingInData& record = SingInDataCtrl::Instance()->data();
    struct Case {
        int day;
        int64_t lastClaim;
        const char* shown;
        bool due;
    };
    // A claim yesterday on day 3 makes day 4 due. A claim an hour ago leaves day 3 showing, with
    // nothing due. After day 7 the count wraps to day 1, and a record with no claim also starts at
    // day 1.
    for (const Case& c : {Case{3, noon - 86400, "4", true}, Case{3, noon - 3600, "3", false},
                          Case{7, noon - 86400, "1", true}, Case{0, 0, "1", true}}) {
        SCOPED_TRACE(std::string(c.shown) + (c.due ? " due" : ""));
        record.day = c.day;
        record.lastSingInTime = c.lastClaim;
        // The record is changed without a message, so the button notices at its next look; 65
        // frames are just over that second.
        ui->Frames(65);  // the button looks again every second
        ASSERT_NE(View()->singInDay, nullptr);
        EXPECT_EQ(View()->singInDay->text, c.shown);
        ASSERT_NE(View()->singInDue, nullptr);
        EXPECT_EQ(View()->singInDue->ActiveSelf(), c.due);
        Tap("Top/SingIn");
        // Also expected in the case where nothing is due, since the mark does not decide whether
        // the dialog opens.
        EXPECT_TRUE(Shown(UIView::SingInView));
        SingInViewCtrl::Instance()->DisposeFrom();
        ui->Frames(2);
    }
    LanguageMgr::Instance()->m_Country = Country::German;
    Ctrl()->SetLanguage();
    EXPECT_EQ(View()->singInTitle->text, LanguageMgr::Instance()->GetString(LanguageID::daily_day));
    LanguageMgr::Instance()->m_Country = Country::English;
    // The fixed clock is global, like the language above, and later tests expect real time.
    platform::ClearWallClockForTest();
}

TEST_F(MainViewTest, ShapesWrapToTheTopAndAtMostTwoStarsStartEveryFiveSeconds) {
    MainBGEffect* effect = MainBGViewCtrl::Instance()->mainBGEffect();
    ASSERT_EQ(effect->lbxS.size(), 10u);
    ASSERT_EQ(effect->lxS.size(), 6u);
    EXPECT_TRUE(effect->play);
    // The boot and SetUp have already run frames, so the stars and the timer are put back to a
    // known start.
    for (LX* star : effect->lxS) star->Restart();
    effect->timer = 0.0f;
    // Update takes milliseconds. 4900 stays short of the five seconds and must start nothing; the
    // 100 that follow make 5000 and trigger the start.
    effect->Update(4900.0f);
    for (LX* star : effect->lxS) EXPECT_FALSE(star->play);
    effect->Update(100.0f);
    int playing = 0;
    for (LX* star : effect->lxS) playing += star->play ? 1 : 0;
    EXPECT_GE(playing, 1);
    EXPECT_LE(playing, 2);

    LBX* shape = effect->lbxS.front();
    // One unit short of the height at which the shape wraps, so the travel of the next 100
    // milliseconds takes it over. It must come back at exactly PosY, with its x unchanged.
    shape->SetRectPosition({10.0f, -effect->PosY - shape->RecSize().y + 1.0f});
    effect->Update(100.0f);
    EXPECT_EQ(shape->RectPos().y, effect->PosY);
    EXPECT_EQ(shape->RectPos().x, 10.0f);

    MainBGViewCtrl::Instance()->Close();
    // Closing has to stop the motion as well as hide the background image.
    EXPECT_FALSE(effect->play);
    EXPECT_FALSE(CommonComs::MainImage1->Enabled());
}

}  // namespace

namespace {

using testing_support::CountPixels;
using testing_support::Region;

// Both pages of the menu drawn for real (GL under Xvfb) in English, Arabic and Japanese,
// written to <build>/pictures/screens/; each is checked for the highlight of its page.
class MainViewPicture : public MainViewTest {
  protected:
    // The reason to skip is looked for before the base set-up, so that no game is booted when no
    // picture can be drawn.
    void SetUp() override {
        if (const char* why = testing_support::NoPictures()) GTEST_SKIP() << why;
        MainViewTest::SetUp();
        ASSERT_TRUE(camera.Open());
    }
    // The camera closes while the game it draws is still there, and the language goes back to
    // English because it outlives the test.
    void TearDown() override {
        camera.Close();
        LanguageMgr::Instance()->m_Country = Country::English;
        MainViewTest::TearDown();
    }
    testing_support::PictureCamera camera;
};

TEST_F(MainViewPicture, EachPageHighlightsItsButtonInEachLanguage) {
    // The bottom bar's two halves in a picture at half the reference size.
    const Region musicTab{6, 700, 174, 778};
    // The same rectangle moved 180 pixels to the right, so both halves are measured over equal
    // areas.
    const Region equipTab{186, 700, 354, 778};
    const auto cyan = [](int r, int g, int b) { return r < 120 && g > 180 && b > 200; };
    for (const char* page : {"Music", "Equip"}) {
        Tap(std::string("Bottom/") + page);
        ui->Frames(30);  // the highlight's fade
        const bool music = std::string(page) == "Music";
        for (const testing_support::PictureLanguage& lang : testing_support::kPictureLanguages) {
            SCOPED_TRACE(std::string(page) + " " + lang.code);
            LanguageMgr::Instance()->m_Country = lang.country;
            Ctrl()->SetLanguage();
            // The menu and its pages each set their own texts. The instance check keeps this from
            // creating a controller for a page that was never opened.
            if (SongViewCtrl::HasInstance()) SongViewCtrl::Instance()->SetLanguage();
            if (EquipViewCtrl::HasInstance()) EquipViewCtrl::Instance()->SetLanguage();
            ui->Frames(1);
            const platform::ImagePixels pic =
                camera.Draw(std::string("MainView_") + page + "_" + lang.code + ".png");
            ASSERT_GT(pic.width, 0);
            EXPECT_GT(CountPixels(pic, music ? musicTab : equipTab, cyan), 100);
            // The other half is checked too, since a highlight left on both buttons would pass the
            // first count. Up to 19 stray pixels are allowed for.
            EXPECT_LT(CountPixels(pic, music ? equipTab : musicTab, cyan), 20);
        }
    }
}

// The yes-or-no question over the shop: a weapon's price, then the quit question, in each
// language; the green "yes" pill sits at the panel's lower right in both.
TEST_F(MainViewPicture, TheQuestionsShowTheirTwoAnswersInEachLanguage) {
    Tap("Bottom/Equip");
    ui->Frames(30);
    // Green has to be bright and clearly ahead of the other two: (60, 200, 90) passes, while a
    // light grey of (180, 180, 180) fails.
    const auto green = [](int r, int g, int b) { return g > 150 && g > r + 60 && g > b + 40; };
    const Region yes{200, 420, 300, 460};
    for (const testing_support::PictureLanguage& lang : testing_support::kPictureLanguages) {
        SCOPED_TRACE(lang.code);
        LanguageMgr::Instance()->m_Country = lang.country;
        // The empty callback means that a yes would buy nothing; the question is only drawn here.
        ConfirmPurchase(15803, 4000, [] {});
        ui->Frames(2);
        const platform::ImagePixels buy = camera.Draw(std::string("ConfirmView_Buy_") + lang.code + ".png");
        ASSERT_GT(buy.width, 0);
        // The region holds 100 by 40 pixels, so 800 green ones are a fifth of it, which leaves
        // room for the label in any language.
        EXPECT_GT(CountPixels(buy, yes, green), 800);
        // Asked while the price question is still up, so the second question has to take its
        // place.
        ConfirmViewCtrl::Instance()->Ask({}, [] {});
        ui->Frames(2);
        const platform::ImagePixels quit = camera.Draw(std::string("ConfirmView_Quit_") + lang.code + ".png");
        ASSERT_GT(quit.width, 0);
        EXPECT_GT(CountPixels(quit, yes, green), 800);
        // Closed at the end of the pass, so the next language starts without a question on the
        // screen.
        ConfirmViewCtrl::Instance()->DisposeFrom();
    }
}

}  // namespace
