/*
 * Drives the player profile through its controller and checks, as each case needs, the values
 * held, the messages sent and whether dataChange marks the record. Tests that look at the mark
 * clear it or start from a fresh profile, since an earlier call may have set it. Some tables
 * reload the controllers for each row, while others run their rows on one profile, where the order
 * counts. Calls that save by themselves are checked by parsing the file, which ReadText opens only
 * after the writer thread is done.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "save/AccountSongDataCtrl.h"
#include "save/SceneDataCtrl.h"
#include "save/UserDataCtrl.h"
#include "tests/save/SaveFixture.h"

namespace {

using save_test::MessageRecorder;
using Received = std::vector<std::pair<uint16_t, int>>;

constexpr uint16_t kRefeshGold = MsgId(MainMes::RefeshGold);
constexpr uint16_t kRefeshSong = MsgId(SongMes::RefeshSong);
constexpr uint16_t kRefeshStar = MsgId(SongMes::RefeshStar);

class UserDataCtrlTest : public save_test::SaveTest {
  protected:
    UserDataCtrl* Ctrl() { return UserDataCtrl::Instance(); }
    UserData& Profile() { return Ctrl()->data(); }
    // A profile with `gold` coins that starts unmarked.
    void Start(int gold) {
        // Loads the profile on first use and sets the field directly, without a controller call.
        // The mark is cleared last, so a mark seen later comes from the call under test.
        Profile().goldCount = gold;
        Ctrl()->dataChange = false;
    }
};

TEST_F(UserDataCtrlTest, NewProfileDefaults) {
    const UserData& profile = Profile();
    // Fatal on a wrong size, because the next lines index the list.
    ASSERT_EQ(profile.songDatas.size(), 3u);
    EXPECT_EQ(profile.songDatas[0], UserSongData(2253, 0));
    EXPECT_EQ(profile.songDatas[1], UserSongData(2209, 0));
    EXPECT_EQ(profile.songDatas[2], UserSongData(2210, 0));
    EXPECT_EQ(profile.goldCount, 0);
    EXPECT_FLOAT_EQ(profile.moveSpeed, 22.0f);
    EXPECT_EQ(profile.Language, 10);
    EXPECT_EQ(profile.rankID, 1);
    EXPECT_EQ(profile.abString, "Undefined");
    EXPECT_TRUE(Ctrl()->IsFirstLogic());
    EXPECT_TRUE(Ctrl()->IsFirstGrade());
    EXPECT_FALSE(Ctrl()->dataChange);
}

struct BuySongCase {
    const char* name;
    int gold;
    int songID;
    int price;
    bool expected;
    int goldAfter;
    bool ownedAfter;
    Received messages;
};

TEST_F(UserDataCtrlTest, BuySong) {
    // One coin short (99 of 100) refuses the sale, while an exact 100 leaves 0. The sale sends the
    // song message before the gold one, and the gold message is recorded as -1 because it has no
    // int in front. An owned song counts as success but costs nothing, and a negative price is
    // refused, so it cannot add coins.
    const BuySongCase cases[] = {
        {"too_few_coins", 99, 3001, 100, false, 99, false, {}},
        {"exact_coins", 100, 3001, 100, true, 0, true, {{kRefeshSong, 3001}, {kRefeshGold, -1}}},
        {"owned_not_charged", 500, 2209, 100, true, 500, true, {}},
        {"negative_price", 10, 3001, -50, false, 10, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Song 3001 is bought in the second row and must be unowned again in the fourth, so each
        // row needs a newly loaded profile.
        save_test::ResetControllers();
        Start(c.gold);
        MessageRecorder recorder({kRefeshGold, kRefeshSong});
        EXPECT_EQ(Ctrl()->BuySong(c.songID, c.price), c.expected);
        EXPECT_EQ(Ctrl()->GetAllGold(), c.goldAfter);
        EXPECT_EQ(Profile().HasSong(c.songID), c.ownedAfter);
        EXPECT_EQ(recorder.received, c.messages);
        // In these rows the mark follows the coins: 100 to 0 sets it, while 500 to 500 for the
        // owned song does not.
        EXPECT_EQ(Ctrl()->dataChange, c.goldAfter != c.gold);
    }
}

TEST_F(UserDataCtrlTest, BuyChecksTheBalanceFirst) {
    // One coin short, exactly enough, and a cost of zero. The last still counts as a purchase: the
    // balance stays 1000, yet the record is marked, unlike AddGold(0) in the next test.
    const std::pair<int, int> cases[] = {{299, 300}, {300, 300}, {1000, 0}};
    for (auto [gold, cost] : cases) {
        save_test::ResetControllers();
        Start(gold);
        bool affordable = gold >= cost;
        EXPECT_EQ(Ctrl()->Buy(cost), affordable);
        EXPECT_EQ(Ctrl()->GetAllGold(), affordable ? gold - cost : gold);
        EXPECT_EQ(Ctrl()->dataChange, affordable);
    }
}

TEST_F(UserDataCtrlTest, AddGoldOfZeroChangesNothingAndHugeSumsSaturate) {
    MessageRecorder recorder({kRefeshGold});
    Ctrl()->AddGold(0);
    EXPECT_FALSE(Ctrl()->dataChange);
    EXPECT_TRUE(recorder.received.empty());

    // The first call takes the balance from 0 to INT_MAX; the second would overflow an int, so the
    // balance stays at the limit. The gold message goes out both times, even though the second
    // call changes no coins.
    Ctrl()->AddGold(INT_MAX);
    Ctrl()->AddGold(INT_MAX);
    EXPECT_EQ(Ctrl()->GetAllGold(), INT_MAX);
    EXPECT_EQ(recorder.received.size(), 2u);
}

TEST_F(UserDataCtrlTest, RewardStarsOnlyRiseAndAloneLeaveTheRecordUnmarked) {
    Profile().FindSong(2209)->Stars = 2;
    Ctrl()->dataChange = false;
    MessageRecorder recorder({kRefeshStar, kRefeshGold});

    // Zero coins and 3 stars over 2: the stars rise and only the star message is sent. The mark
    // stays off, so stars given without coins do not by themselves ask for a save.
    Ctrl()->Reward(2209, 0, 3);
    EXPECT_EQ(Ctrl()->GetSongStar(2209), 3);
    EXPECT_EQ(recorder.received, (Received{{kRefeshStar, 2209}}));
    EXPECT_FALSE(Ctrl()->dataChange);

    // One star is below the 3 held and is ignored; the 50 coins are what mark the record.
    Ctrl()->Reward(2209, 50, 1);
    EXPECT_EQ(Ctrl()->GetSongStar(2209), 3);
    EXPECT_EQ(Ctrl()->GetAllGold(), 50);
    EXPECT_TRUE(Ctrl()->dataChange);

    // A song that is not owned gets no stars.
    Ctrl()->Reward(9999, 0, 3);
    EXPECT_EQ(Ctrl()->GetSongStar(9999), 0);
    EXPECT_FALSE(Profile().HasSong(9999));
}

TEST_F(UserDataCtrlTest, SetTopScoreKeepsTheBest) {
    // The rows share one profile and build on each other: 500 is the first record, 400 and a
    // second 500 leave it, and 501 beats it by one. A tie is not a new record. Song 4444 is not
    // owned, so its score is refused and its best reads as 0.
    const struct {
        int songID;
        int score;
        bool expected;
        int best;
    } cases[] = {{2209, 500, true, 500},
                 {2209, 400, false, 500},
                 {2209, 500, false, 500},
                 {2209, 501, true, 501},
                 {4444, 900, false, 0}};
    for (const auto& c : cases) {
        Ctrl()->dataChange = false;
        EXPECT_EQ(Ctrl()->SetTopScore(c.songID, c.score), c.expected) << c.score;
        EXPECT_EQ(Ctrl()->GetTopScore(c.songID), c.best);
        EXPECT_EQ(Ctrl()->dataChange, c.expected);
    }
}

TEST_F(UserDataCtrlTest, GetABStringNamesAMemberOrUndefined) {
    // The match is exact and minds upper and lower case: "archive" is not "Archive". Empty and
    // unknown names give Undefined instead of failing.
    const std::pair<const char*, ABTest> cases[] = {
        {"Archive", ABTest::Archive}, {"SdxSg", ABTest::SdxSg},       {"Undefined", ABTest::Undefined},
        {"", ABTest::Undefined},      {"archive", ABTest::Undefined}, {"Nope", ABTest::Undefined}};
    for (auto [text, expected] : cases) {
        Profile().abString = text;
        EXPECT_EQ(Ctrl()->GetABString(), expected) << text;
    }
    Ctrl()->dataChange = false;
    Ctrl()->SetABString(ABTest::CoinGt);
    EXPECT_EQ(Profile().abString, "CoinGt");
    EXPECT_TRUE(Ctrl()->dataChange);
}

TEST_F(UserDataCtrlTest, AdGetSong) {
    // The result and the change are separate: -9999 and 0 return true but add no song, an owned
    // song returns false, and only 3005 is added, marked and announced.
    const struct {
        int id;
        bool expected;
        bool changes;
    } cases[] = {{-9999, true, false}, {0, true, false}, {2209, false, false}, {3005, true, true}};
    for (const auto& c : cases) {
        save_test::ResetControllers();
        MessageRecorder recorder({kRefeshSong});
        size_t songsBefore = Profile().songDatas.size();
        EXPECT_EQ(Ctrl()->AdGetSong(c.id), c.expected) << c.id;
        EXPECT_EQ(Profile().songDatas.size(), songsBefore + (c.changes ? 1 : 0));
        EXPECT_EQ(Ctrl()->dataChange, c.changes);
        EXPECT_EQ(recorder.received.size(), c.changes ? 1u : 0u);
    }
}

TEST_F(UserDataCtrlTest, AddNewSongOfZeroAnnouncesButAddsNothing) {
    MessageRecorder recorder({kRefeshSong});
    // The two calls take different ways out: 0 sends the message without adding an entry, while
    // 2253, already owned, does neither. The single recorded message is therefore the one for 0.
    Profile().AddNewSong(0);
    Profile().AddNewSong(2253);
    EXPECT_EQ(Profile().songDatas.size(), 3u);
    EXPECT_EQ(recorder.received, (Received{{kRefeshSong, 0}}));
}

TEST_F(UserDataCtrlTest, DuplicateEntriesFirstForLookupsLastForStars) {
    // The new profile holds 2209 at index 1, so this second entry lands at index 3. Stars are then
    // read from the later entry (3), while the top score of 10 is found again through the same
    // lookup that set it.
    Profile().songDatas.emplace_back(2209, 3);
    Profile().FindSong(2209)->topScore = 10;
    EXPECT_EQ(Ctrl()->GetSongStar(2209), 3);
    EXPECT_EQ(Ctrl()->GetTopScore(2209), 10);

    // The setter reaches both copies of 2209, not just the one a lookup finds.
    Ctrl()->SetDifficultyModel(2209, 2);
    EXPECT_EQ(Profile().songDatas[1].difficultyModle, 2);
    EXPECT_EQ(Profile().songDatas[3].difficultyModle, 2);

    // One call sets the stars and the difficulty of 2210. An unowned song such as 4444 reads as
    // difficulty 0.
    Ctrl()->SetThreeStar(2210, 3);
    EXPECT_EQ(Profile().songDatas[2].Stars, 3);
    EXPECT_EQ(Ctrl()->GetDifficultyModel(2210), 3);
    EXPECT_EQ(Ctrl()->GetDifficultyModel(4444), 0);
}

TEST_F(UserDataCtrlTest, RefeshThreeStarGivesUnsetThreeStarSongsModeOne) {
    // Three cases side by side: three stars with difficulty 0 becomes 1, three stars with
    // difficulty 3 keeps it, and two stars stays at 0.
    Profile().songDatas[0].Stars = 3;
    Profile().songDatas[1].Stars = 3;
    Profile().songDatas[1].difficultyModle = 3;
    Profile().songDatas[2].Stars = 2;
    Ctrl()->RefeshThreeStar();
    EXPECT_EQ(Profile().songDatas[0].difficultyModle, 1);
    EXPECT_EQ(Profile().songDatas[1].difficultyModle, 3);
    EXPECT_EQ(Profile().songDatas[2].difficultyModle, 0);
    EXPECT_TRUE(Ctrl()->dataChange);
}

TEST_F(UserDataCtrlTest, WriteNoviceWritesAtOnceAndInstallsSceneSix) {
    Ctrl()->WriteNovice();
    EXPECT_FALSE(Ctrl()->IsFirstLogic());
    // The profile is unmarked because it has just been saved. The scene record below is only
    // marked, so its own save is still to come.
    EXPECT_FALSE(Ctrl()->dataChange);
    auto onDisk = JsonDataTool::Parse<UserData>(save_test::ReadText(SavePath("/json/userData.json")));
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(onDisk->FirstLogic, 1);
    EXPECT_EQ(SceneDataCtrl::Instance()->data().sceneID, 6);
    EXPECT_TRUE(SceneDataCtrl::Instance()->dataChange);

    // Once done, a second call does nothing.
    SceneDataCtrl::Instance()->InstallScene(3);
    // Scene 3 shows whether the call acted: another install would bring back scene 6.
    Ctrl()->WriteNovice();
    EXPECT_EQ(SceneDataCtrl::Instance()->data().sceneID, 3);
}

TEST_F(UserDataCtrlTest, WritingFlagOperations) {
    // Neither call is followed by WriteData here, so the values found in the file were saved by
    // the calls themselves.
    Ctrl()->WriteGrade();
    Ctrl()->UpdateRank(4, 2);
    auto onDisk = JsonDataTool::Parse<UserData>(save_test::ReadText(SavePath("/json/userData.json")));
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(onDisk->FirstGrade, 1);
    EXPECT_EQ(onDisk->rankID, 4);
    EXPECT_EQ(onDisk->starCount, 2);

    // Asking uses the flag up: the first call returns true and the next false, so these two lines
    // cannot be swapped or merged.
    EXPECT_TRUE(Ctrl()->FirstDifficulty());
    EXPECT_FALSE(Ctrl()->FirstDifficulty());
    Ctrl()->ChangeFirstMiss();
    Ctrl()->ChangeFirsDied();
    EXPECT_FALSE(Ctrl()->IsFirstMiss());
    EXPECT_FALSE(Ctrl()->IsFirstDied());
    EXPECT_TRUE(Ctrl()->dataChange);
}

TEST_F(UserDataCtrlTest, PlainSettersMarkOnlyWhenTheyShould) {
    // 22 is already the default speed, so setting it again is no change. SetGroup stores a new
    // value but leaves the mark off, so a group change alone does not ask for a save.
    Ctrl()->ChangeMoveSpeed(22.0f);
    EXPECT_FALSE(Ctrl()->dataChange);
    Ctrl()->SetGroup(3);
    EXPECT_EQ(Ctrl()->GetGroup(), 3);
    EXPECT_FALSE(Ctrl()->dataChange);
    Ctrl()->ChangeMoveSpeed(30.5f);
    EXPECT_FLOAT_EQ(Profile().moveSpeed, 30.5f);
    EXPECT_TRUE(Ctrl()->dataChange);
    Ctrl()->dataChange = false;
    // 0 is a language value like the others, not a sign for "unset"; it replaces the default 10.
    Ctrl()->SetLanguage(0);
    EXPECT_EQ(Ctrl()->GetLanguage(), 0);
    EXPECT_TRUE(Ctrl()->dataChange);
}

TEST_F(UserDataCtrlTest, AccountSongsAreListedOnce) {
    AccountSongDataCtrl* ctrl = AccountSongDataCtrl::Instance();
    ctrl->AddIDFirst(2209);
    ctrl->AddIDFirst(2253);
    ctrl->dataChange = false;
    // A repeated id neither marks the record nor moves in the list, which keeps the order of
    // adding: 2209, then 2253.
    ctrl->AddIDFirst(2209);
    EXPECT_FALSE(ctrl->dataChange);
    EXPECT_EQ(ctrl->data().FirstSongIDs, (std::vector<int>{2209, 2253}));
    EXPECT_TRUE(ctrl->HasIdInFirst(2253));

    // Clearing empties the list but leaves the mark off.
    ctrl->ClearData1();
    EXPECT_FALSE(ctrl->HasIdInFirst(2209));
    EXPECT_FALSE(ctrl->dataChange);
}

}  // namespace
