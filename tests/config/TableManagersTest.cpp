// The table managers on small fixture tables: lazy loading, shared rows, file order, every
// row type's column order, and tables that cannot be read.

#include <gtest/gtest.h>

#include "config/ADSID.h"
#include "config/BattleList.h"
#include "config/Difficulty.h"
#include "config/EquipList.h"
#include "config/Language_List.h"
#include "config/Legendweapon_list.h"
#include "config/MultiKeyDictionary.h"
#include "config/SceneList.h"
#include "config/SongCommonData.h"
#include "config/SongList.h"
#include "tests/config/ResourceScope.h"

namespace {

// Reads small fixture tables through their managers and checks that rows come in file order, that
// callers share the same row objects and that each column lands in its own member. Named and
// NamedMgr form a minimal table whose path the test chooses, used for the general behaviour and
// for a table that does not exist. The game's own managers are then checked through their
// singletons. The TableManagers fixture resets those singletons before each test, because loaded
// rows can be written to. The last two tests use neither fixture nor tables.
struct Named {
    int32_t id = 0;
    std::string text;
    static constexpr std::string_view TypeName = "Named";
    static constexpr std::array<CsvField<Named>, 2> Fields() {
        return {{{"id", &Named::id}, {"text", &Named::text}}};
    }
};

// A manager has only to say where its table lies; taking the path from the constructor lets one
// class serve both a good table and a missing one.
class NamedMgr : public CsvBaseMgr<Named> {
  public:
    explicit NamedMgr(std::string path) : path_(std::move(path)) {}

  protected:
    std::string filePath() const override { return path_; }

  private:
    std::string path_;
};

class TableManagers : public ::testing::Test {
  protected:
    // A manager keeps its rows once loaded. Without the reset, the star count of 3 that
    // InstanceIsLazyAndKept writes could show up where SongListColumnsInOrder expects 2 from the
    // file.
    void SetUp() override {
        SongListMgr::ResetInstance();
        EquipListMgr::ResetInstance();
        SceneListMgr::ResetInstance();
        DifficultyMgr::ResetInstance();
        BattleMgr::ResetInstance();
        LegendweaponMgr::ResetInstance();
        ADSMgr::ResetInstance();
        LanguageListMgr::ResetInstance();
    }
    config_test::ResourceScope scope{{config_test::TestData("config")}};
};

TEST_F(TableManagers, RowsKeepFileOrderAndAreShared) {
    NamedMgr mgr("csv/order");
    std::vector<Named*> rows = mgr.GetData();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->id, 5);
    EXPECT_EQ(rows[1]->id, 2);
    EXPECT_EQ(rows[2]->id, 9);
    // Looked up by key, not by position: key 2 is the second row. The result is the same pointer
    // as in the list, so a change made through one is seen through the other.
    EXPECT_EQ(mgr.GetSingleData(2), rows[1]);
    rows[1]->text = "changed";
    EXPECT_EQ(mgr.GetSingleData(2)->text, "changed");
    EXPECT_EQ(mgr.GetData()[1]->text, "changed");
    // There are three rows, but none with the key 3; an unknown key gives null.
    EXPECT_EQ(mgr.GetSingleData(3), nullptr);
}

// Both calls below need the table, yet only one error may be logged, and the manager must not
// report itself as loaded.
TEST_F(TableManagers, MissingTableIsEmptyAndLoggedOnce) {
    testing_support::LogCapture log;
    NamedMgr mgr("csv/no_such_table");
    EXPECT_TRUE(mgr.GetData().empty());
    EXPECT_EQ(mgr.GetSingleData(1), nullptr);
    EXPECT_FALSE(mgr.Loaded());
    EXPECT_EQ(log.Errors(), 1u);
    EXPECT_TRUE(log.Contains("csv/no_such_table"));
}

// Columns are matched by position, so a member listed in the wrong place in the row type shows up
// here as a value from a neighbouring column.
TEST_F(TableManagers, SongListColumnsInOrder) {
    SongList* song = SongListMgr::Instance()->GetSingleData(2209);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->name, "Neon Drift");
    EXPECT_EQ(song->unlock_val, 300);
    EXPECT_EQ(song->icon, "neon_drift");
    EXPECT_EQ(song->star, 2);
    EXPECT_EQ(song->author, "Mira Vale");
    EXPECT_EQ(song->manufacturer, "Cadence Studio");
    EXPECT_EQ(song->inFacebook, "fb");
    EXPECT_EQ(song->inYoutube, "yt");
    EXPECT_EQ(song->inTwitter, "tw");
    EXPECT_EQ(song->inInstagram, "ig");
    EXPECT_EQ(song->isGet, 1);
    EXPECT_EQ(song->isHot, 1);
    EXPECT_EQ(song->isNew, 0);
    EXPECT_EQ(song->inSoundcloud, "sc");
    EXPECT_EQ(song->inSpotify, "sp");
    EXPECT_EQ(song->sceneName, "Future");
    EXPECT_EQ(song->ShortSongTime, 60);
    EXPECT_EQ(song->effectType, 3);
    EXPECT_EQ(song->bloodCount, 4);
    EXPECT_EQ(song->comboCount, 40);
    EXPECT_EQ(song->levelType, "normal");  // the file's CR is not part of the last cell

    EXPECT_EQ(SongListMgr::Instance()->GetSong(2253)->name, "First Steps");
    // An ID without a row gives null, so a caller has to check before using the song.
    EXPECT_EQ(SongListMgr::Instance()->GetSong(2210), nullptr);
}

// A missing row and a row with unusable values end at the same defaults: effect type 1, blood
// count 3 and combo count 50. Callers of these three methods thus need no null check of their own.
TEST_F(TableManagers, RunValuesFallBackToDefaults) {
    struct Case {
        int32_t song;
        int32_t effectType, bloodCount, comboCount;
    };
    // 2209 has its own values, 2210 has no row, 2300 holds values a run cannot use.
    for (const Case& c : {Case{2209, 3, 4, 40}, Case{2210, 1, 3, 50}, Case{2300, 1, 3, 50}}) {
        EXPECT_EQ(SongListMgr::Instance()->EffectTypeOf(c.song), c.effectType) << c.song;
        EXPECT_EQ(SongListMgr::Instance()->BloodCountOf(c.song), c.bloodCount) << c.song;
        EXPECT_EQ(SongListMgr::Instance()->ComboCountOf(c.song), c.comboCount) << c.song;
    }
}

// One row from each of the other tables is enough to pin its column order, since every row of a
// table is read through the same field list.
TEST_F(TableManagers, OtherTablesColumnsInOrder) {
    Difficulty* d = DifficultyMgr::Instance()->GetSingleData(2209);
    ASSERT_NE(d, nullptr);
    // These float checks allow a few units in the last place, so the cells need no exact binary
    // form.
    EXPECT_FLOAT_EQ(d->bpm, 120.0f);
    EXPECT_FLOAT_EQ(d->newBpm, 126.5f);
    EXPECT_EQ(d->bomb, 0);
    EXPECT_FLOAT_EQ(d->interval, 2.0f);
    EXPECT_FLOAT_EQ(d->intervalMin, 0.25f);
    EXPECT_FLOAT_EQ(d->intervalMax, 0.75f);
    EXPECT_EQ(d->HardMode, 1);

    // The lookup key is the number 0, although the row keeps its id as the text "0": the key is
    // converted from the first cell separately from the member.
    ADSID* reward = ADSMgr::Instance()->GetSingleData(0);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->id, "0");
    EXPECT_EQ(reward->type, "reward");
    EXPECT_EQ(reward->adsid, "unit-reward");
    EXPECT_EQ(ADSMgr::Instance()->GetSingleData(2)->adsid, "unit-inter");

    EquipList* e = EquipListMgr::Instance()->GetSingleData(1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->quality, 2);
    EXPECT_EQ(e->icon, "icon_hammer");
    EXPECT_EQ(e->name, "hammer");
    EXPECT_EQ(e->unlock, 3);
    EXPECT_EQ(e->cost, 40);
    EXPECT_EQ(e->soundName, "choose01");
    EXPECT_EQ(e->showName, "hammer_stand");
    EXPECT_EQ(e->equipName, "Mjolnir");

    Legendweapon_list* l = LegendweaponMgr::Instance()->GetSingleData(7);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->fullName, "Golden Hoop");
    EXPECT_EQ(l->icon2, "hoop_b");
    EXPECT_EQ(l->shardsNum, 5);
    EXPECT_EQ(l->sound, "choose02");
    // This column is text in the row type, so the digits are not converted.
    EXPECT_EQ(l->trial, "12");

    BattleList* b = BattleMgr::Instance()->GetSingleData(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->describe, "Rookie");
    EXPECT_EQ(b->max, 10);

    SceneList* s = SceneListMgr::Instance()->GetSingleData(3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->scene, "Moon");
    EXPECT_EQ(s->cost, 2);
    EXPECT_EQ(s->sceneTitle, "moon_title");

    std::vector<Language_List*> languages = LanguageListMgr::Instance()->GetData();
    // Fatal because the checks below index the third row, which file order puts at position 2.
    ASSERT_EQ(languages.size(), 3u);
    EXPECT_EQ(languages[2]->Country, "日本語");
    EXPECT_EQ(languages[2]->m_enum, 22);
}

TEST_F(TableManagers, InstanceIsLazyAndKept) {
    SongListMgr* first = SongListMgr::Instance();
    EXPECT_EQ(SongListMgr::Instance(), first);
    SongList* row = first->GetSingleData(2209);
    // Writing through the pointer changes the manager's own row, so the new value is seen by each
    // later lookup until the manager is reset.
    row->star = 3;  // the song list writes the player's stars into the shared row
    EXPECT_EQ(SongListMgr::Instance()->GetSong(2209)->star, 3);
}

// 2210 lies between the two built-in IDs, so membership is by single ID and not by range.
TEST(SongCommonData, BuiltInSongs) {
    EXPECT_TRUE(SongCommonData::InStreaming(2209));
    EXPECT_TRUE(SongCommonData::InStreaming(2253));
    EXPECT_FALSE(SongCommonData::InStreaming(2210));
    EXPECT_FALSE(SongCommonData::InStreaming(0));
}

// dic[1] makes the inner map on first use, so no separate insert is needed. ContainsKey must be
// false both when only the inner key is missing, as for 1 and "b", and when the outer key is
// missing, as for 2.
TEST(MultiKeyDictionary, IndexCreatesInnerMap) {
    MultiKeyDictionary<int, std::string, int> dic;
    EXPECT_FALSE(dic.ContainsKey(1, "a"));
    dic[1]["a"] = 5;
    EXPECT_TRUE(dic.ContainsKey(1, "a"));
    EXPECT_FALSE(dic.ContainsKey(1, "b"));
    EXPECT_FALSE(dic.ContainsKey(2, "a"));
}

}  // namespace
