// The tables and charts that ship with the game: each loads without an error, every song has
// what a run needs, and every text id is translated into every language.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "config/ADSID.h"
#include "config/BattleList.h"
#include "config/Difficulty.h"
#include "config/EquipList.h"
#include "config/LanguageMgr.h"
#include "config/Language_List.h"
#include "config/Legendweapon_list.h"
#include "config/SceneList.h"
#include "config/SongList.h"
#include "music/Mp3DataMgr.h"
#include "platform/assets/Resources.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestSupport.h"

namespace {

// The playable songs; 0 and 1 are menu and ore-screen music only.
const std::set<int32_t> kPlayableSongs = {2209, 2253, 2210, 2211, 2212, 2213, 2214, 2215,
                                          2216, 2217, 2218, 2219, 2220, 2221, 2222, 2223,
                                          2224, 2225, 2226, 2227, 2228, 2229, 2230, 2231};

// Mgr needs static ResetInstance and Instance, plus Loaded and Count. The table name serves only
// to label failures; the manager itself knows which file to read.
template <typename Mgr>
void ExpectLoadsCleanly(const char* table) {
    // The old instance is dropped first and the capture started before the new one is made, so
    // that messages logged during loading are caught. An instance left from another test would
    // have loaded unseen.
    Mgr::ResetInstance();
    testing_support::LogCapture log;
    Mgr* mgr = Mgr::Instance();
    EXPECT_TRUE(mgr->Loaded()) << table;
    EXPECT_GT(mgr->Count(), 0u) << table;
    for (const auto& record : log.Records()) {
        // Warnings fail the test as well as errors; only lower levels are accepted.
        EXPECT_LT(record.level, platform::LogLevel::Warning) << table << ": " << record.text;
    }
}

TEST(ShippedTables, EveryTableLoadsWithoutError) {
    ExpectLoadsCleanly<SongListMgr>("song_list");
    ExpectLoadsCleanly<EquipListMgr>("equip_list");
    ExpectLoadsCleanly<SceneListMgr>("scene_list");
    ExpectLoadsCleanly<DifficultyMgr>("difficulty");
    ExpectLoadsCleanly<BattleMgr>("battle");
    ExpectLoadsCleanly<LegendweaponMgr>("legendweapon_list");
    ExpectLoadsCleanly<ADSMgr>("ADSID");
    ExpectLoadsCleanly<LanguageMgr>("Language");
    ExpectLoadsCleanly<LanguageListMgr>("Language_List");
}

TEST(ShippedTables, SongListHoldsThePlayableSongs) {
    std::set<int32_t> listed;
    for (SongList* song : SongListMgr::Instance()->GetData()) {
        listed.insert(song->id);
        EXPECT_FALSE(song->name.empty()) << song->id;
        EXPECT_GE(song->effectType, 1) << song->id;
        EXPECT_LE(song->effectType, 4) << song->id;
        EXPECT_GT(song->bloodCount, 0) << song->id;
        EXPECT_GT(song->comboCount, 0) << song->id;
        EXPECT_GE(song->isGet, 0) << song->id;
        EXPECT_LE(song->isGet, 2) << song->id;
    }
    // Comparing whole sets works in both directions: a playable song missing from the table fails,
    // and so does a listed song that is not in kPlayableSongs.
    EXPECT_EQ(listed, kPlayableSongs);
}

TEST(ShippedTables, EverySongHasADifficultyRow) {
    for (SongList* song : SongListMgr::Instance()->GetData()) {
        Difficulty* row = DifficultyMgr::Instance()->GetSingleData(song->id);
        // An assertion rather than an expectation, because the row is dereferenced right after.
        ASSERT_NE(row, nullptr) << "song " << song->id;
        EXPECT_GT(row->newBpm, 0.0f) << "song " << song->id;
        EXPECT_GE(row->interval, 0.0f) << "song " << song->id;
        EXPECT_LE(row->interval, 3.0f) << "song " << song->id;
    }
}

TEST(ShippedTables, EverySongHasAPlayableChart) {
    // Charts are generated content, so a tree where they have not been built skips the test
    // instead of failing.
    const std::filesystem::path charts = std::filesystem::path(CADENCE_GEN_DIR) / "assets/Json/song";
    if (!std::filesystem::is_directory(charts)) {
        GTEST_SKIP() << "no generated charts in " << charts.string() << " (build the music content first)";
    }
    Mp3DataMgr::ResetInstance();
    for (SongList* song : SongListMgr::Instance()->GetData()) {
        // Song 2209, for instance, needs Json/song/2209_all.json. ReadData takes the name without
        // folder or extension, while FindResource takes the folder and a list of extensions.
        const std::string name = std::to_string(song->id) + "_all";
        EXPECT_TRUE(platform::FindResource("Json/song/" + name, {".json"}).has_value()) << name;
        std::shared_ptr<OneMp3> chart = Mp3DataMgr::Instance()->ReadData(name);
        ASSERT_NE(chart, nullptr) << name;
        EXPECT_EQ(chart->id, song->id) << name;
        bool hasBlock = false;
        // One entry of type Cl is enough: a chart may load correctly and still give the player
        // nothing to hit.
        for (const Main& entry : chart->main) hasBlock |= entry.type == ChaptersType::Cl;
        EXPECT_TRUE(hasBlock) << name;
    }
}

TEST(ShippedTables, EveryTextIdIsTranslated) {
    LanguageMgr::ResetInstance();
    LanguageMgr* mgr = LanguageMgr::Instance();
    // Together with the loop below, which requires a row for every id from 1 to LanguageIDCount,
    // the equal count rules out rows for ids the code does not know.
    EXPECT_EQ(mgr->Count(), static_cast<size_t>(LanguageIDCount));
    const auto fields = Language::Fields();
    for (int32_t id = 1; id <= LanguageIDCount; ++id) {
        Language* row = mgr->GetSingleData(id);
        ASSERT_NE(row, nullptr) << "text id " << id;
        // The key in the table must match the name compiled into the code, which catches rows that
        // were shifted or renumbered. Row 134, for example, must have the key at index 133.
        EXPECT_EQ(row->key, LanguageIDNames[id - 1]) << "text id " << id;
        for (const auto& field : fields) {
            // Each field holds one of several member pointer types, and only string members are
            // checked; others give null here. Because the fields come from Language::Fields(), a
            // language column added there is covered without changing this test.
            if (auto text = std::get_if<std::string Language::*>(&field.member)) {
                EXPECT_FALSE((row->**text).empty()) << row->key << " has no " << field.name;
            }
        }
    }
}

TEST(ShippedTables, ListedLanguagesHaveTheirOwnColumn) {
    std::vector<Language_List*> languages = LanguageListMgr::Instance()->GetData();
    EXPECT_FALSE(languages.empty());
    std::set<int32_t> codes;
    for (Language_List* language : languages) {
        EXPECT_FALSE(language->Country.empty()) << language->id;
        // insert() reports false for a code already in the set, so a language offered twice is
        // caught.
        EXPECT_TRUE(codes.insert(language->m_enum).second) << "listed twice: " << language->m_enum;
        const Country country = static_cast<Country>(language->m_enum);
        if (country != Country::English) {
            // Column returns a pointer to the member holding the texts, and a code without its own
            // column gets the English one. A listed language that resolves to it would show
            // English under another name, so only English itself is exempt.
            EXPECT_NE(Language::Column(country), &Language::English)
                << language->Country << " (" << language->m_enum << ") shows English texts";
        }
    }
    EXPECT_TRUE(codes.count(static_cast<int32_t>(Country::English)));
}

TEST(ShippedTables, AdUnitsPresent) {
    // Ad rows are numbered from 0, unlike the text ids, which start at 1.
    for (int32_t row : {0, 1, 2}) {
        ADSID* unit = ADSMgr::Instance()->GetSingleData(row);
        ASSERT_NE(unit, nullptr) << "ad row " << row;
        EXPECT_FALSE(unit->adsid.empty()) << "ad row " << row;
    }
}

TEST(ShippedTables, WeaponSoundsExist) {
    // The sounds are generated too, so the test is skipped when their folder is absent.
    const std::filesystem::path audio = std::filesystem::path(CADENCE_GEN_DIR) / "assets/Audio";
    if (!std::filesystem::is_directory(audio)) {
        GTEST_SKIP() << "no generated sounds in " << audio.string();
    }
    for (EquipList* weapon : EquipListMgr::Instance()->GetData()) {
        // soundName is a bare file name: the folder and the .wav extension are added here, so a
        // table entry that includes either would not be found.
        EXPECT_TRUE(platform::FindResource("Audio/" + weapon->soundName, {".wav"}).has_value())
            << "weapon " << weapon->id << ": Audio/" << weapon->soundName;
    }
}

}  // namespace
