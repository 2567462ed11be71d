/*
 * Checks the path of a record between struct, JSON text, save file and the backup that Prefs holds
 * under the file's path. Parse gives a whole record or nothing, and ReadJson builds on that by
 * going from the file to the backup and then to defaults. WriteJson sends the same text to both
 * places. Damage is planted with WriteRaw or SetString, which go round WriteJson and so change one
 * of the two places alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/store/DiskWriter.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Paths.h"
#include "save/JsonDataTool.h"
#include "save/UserData.h"
#include "tests/save/SaveFixture.h"

namespace {

using save_test::ReadText;
using save_test::WriteRaw;

class JsonDataToolTest : public save_test::SaveTest {
  protected:
    std::string ProfilePath() const { return SavePath("/json/userData.json"); }

    // Gold, the added song and abString differ from the defaults, so a restored profile cannot be
    // confused with UserData{}. The gold amount tells successive writes apart.
    static UserData Profile(int gold) {
        UserData profile;
        profile.goldCount = gold;
        profile.songDatas.emplace_back(3001, 2);
        profile.abString = "Archive";
        return profile;
    }
};

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores and needs each to be unique.
struct RejectedText {
    const char* name;
    const char* text;
};

class RejectedTextTest : public ::testing::TestWithParam<RejectedText> {};

TEST_P(RejectedTextTest, IsAParseFailure) {
    EXPECT_FALSE(JsonDataTool::Parse<UserData>(GetParam().text).has_value()) << GetParam().text;
}

// Values that do not fit reject the record instead of being altered: 4294967296 is 2^32 and would
// become 0 if cut to 32 bits, and 1e300 is far beyond the largest float, about 3.4e38. One bad
// value inside a list entry rejects the whole text as well. The bytes ff and fe never occur in
// valid UTF-8.
INSTANTIATE_TEST_SUITE_P(
    JsonDataTool, RejectedTextTest,
    ::testing::Values(RejectedText{"empty", ""}, RejectedText{"blank", "  \n"}, RejectedText{"null", "null"},
                      RejectedText{"array", "[]"}, RejectedText{"number", "42"},
                      RejectedText{"text", "\"x\""},
                      RejectedText{"truncated", "{\"goldCount\": 5, \"songDatas\": [{\"songID\""},
                      RejectedText{"text_for_int", "{\"goldCount\": \"many\"}"},
                      RejectedText{"fraction_for_int", "{\"goldCount\": 1.5}"},
                      RejectedText{"int_overflow", "{\"goldCount\": 4294967296}"},
                      RejectedText{"huge_for_int", "{\"goldCount\": 1e300}"},
                      RejectedText{"huge_for_float", "{\"moveSpeed\": 1e300}"},
                      RejectedText{"null_field", "{\"abString\": null}"},
                      RejectedText{"object_for_list", "{\"songDatas\": {}}"},
                      RejectedText{"bad_nested", "{\"songDatas\": [{\"songID\": \"a\"}]}"},
                      RejectedText{"scalar_in_list", "{\"songDatas\": [7]}"},
                      RejectedText{"bad_utf8", "{\"abString\": \"\xff\xfe\"}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonDataToolParse, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    // 5.0 is accepted for an int because it has no fraction, unlike the 1.5 refused above.
    auto parsed = JsonDataTool::Parse<UserData>(
        R"({"goldCount": 5.0, "extra": [1, 2], "songDatas": [{"songID": 7, "Stars": 2}]})");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->goldCount, 5);
    EXPECT_FLOAT_EQ(parsed->moveSpeed, 22.0f);
    EXPECT_EQ(parsed->rankID, 1);
    EXPECT_EQ(parsed->abString, "Undefined");
    // A list in the file replaces the default list; its entries keep their own defaults.
    ASSERT_EQ(parsed->songDatas.size(), 1u);
    EXPECT_EQ(parsed->songDatas[0], UserSongData(7, 2));

    // An object without keys is a valid record made of defaults, whereas empty text is a failure.
    auto empty = JsonDataTool::Parse<UserData>("{}");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, UserData{});
}

TEST(JsonDataToolParse, WritesIndentedKeysInDeclarationOrderAndReadsThemBack) {
    UserData profile;
    profile.goldCount = 1234;
    profile.moveSpeed = 17.25f;
    // Relies on the default song list having at least two entries.
    profile.songDatas[1].topScore = 99;
    auto text = JsonDataTool::ToText(profile);
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("\n    \"FirstLogic\""), std::string::npos) << *text;
    const char* order[] = {"FirstLogic", "FirstMiss", "FirstDied",       "moveSpeed", "goldCount",
                           "abGroup",    "abString",  "FirstDifficulty", "songDatas", "Language",
                           "FirstGrade", "rankID",    "starCount"};
    // Each search starts at the beginning of the text, so a key written too early is found before
    // the previous one and fails the comparison. Zero works as the start because the opening brace
    // comes before the first key.
    size_t last = 0;
    for (const char* key : order) {
        size_t at = text->find(std::string("\"") + key + "\"");
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }
    EXPECT_EQ(JsonDataTool::Parse<UserData>(*text), profile);
}

TEST_F(JsonDataToolTest, FirstReadCreatesTheDefaultFileAndBackup) {
    UserData read = JsonDataTool::ReadJson<UserData>(ProfilePath(), LoadMode::None);
    EXPECT_EQ(read, UserData{});
    ASSERT_TRUE(save_test::ExistsOnDisk(ProfilePath()));
    EXPECT_EQ(JsonDataTool::Parse<UserData>(ReadText(ProfilePath())), UserData{});
    EXPECT_EQ(JsonDataTool::Backup(ProfilePath()), ReadText(ProfilePath()));
}

TEST_F(JsonDataToolTest, MissingFileIsRestoredFromTheBackupNotWipingIt) {
    JsonDataTool::WriteJson(ProfilePath(), Profile(77));
    // With the file gone, only the backup tells this state from a first start. ReadJson has to
    // look there before it creates defaults, since creating them also writes the backup and would
    // erase the saved profile.
    save_test::RemoveOnDisk(ProfilePath());
    ReopenPrefs();

    EXPECT_EQ(JsonDataTool::ReadJson<UserData>(ProfilePath(), LoadMode::None), Profile(77));
    // The backup still holds the saved state, and the file is back.
    EXPECT_EQ(JsonDataTool::Parse<UserData>(*JsonDataTool::Backup(ProfilePath())), Profile(77));
    EXPECT_EQ(JsonDataTool::Parse<UserData>(ReadText(ProfilePath())), Profile(77));
}

TEST_F(JsonDataToolTest, MissingFileWithCorruptBackupStartsFromDefaults) {
    // The path itself is the key of the backup, which lets the test plant a broken copy without
    // ever writing the file.
    platform::Prefs().SetString(ProfilePath(), "{\"goldCount\": ");
    EXPECT_EQ(JsonDataTool::ReadJson<UserData>(ProfilePath(), LoadMode::None), UserData{});
    EXPECT_EQ(JsonDataTool::Parse<UserData>(ReadText(ProfilePath())), UserData{});
}

struct Damage {
    const char* name;
    // The damaged file from the last good text.
    std::string (*apply)(const std::string& good);
};

class TornFileTest : public JsonDataToolTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(TornFileTest, RestoresTheLastGoodWriteFromTheBackup) {
    // Two writes with different gold show that the backup follows the latest one: the result must
    // be 20, not 10.
    JsonDataTool::WriteJson(ProfilePath(), Profile(10));
    JsonDataTool::WriteJson(ProfilePath(), Profile(20));
    WriteRaw(ProfilePath(), GetParam().apply(ReadText(ProfilePath())));
    ReopenPrefs();
    testing_support::LogCapture logs;

    EXPECT_EQ(JsonDataTool::ReadJson<UserData>(ProfilePath(), LoadMode::None), Profile(20));
    // The failed parse of the file is logged even though the read as a whole succeeds.
    EXPECT_TRUE(logs.Contains("错误的字符串解析"));
}

TEST_P(TornFileTest, BothCorruptGivesDefaults) {
    JsonDataTool::WriteJson(ProfilePath(), Profile(20));
    std::string good = ReadText(ProfilePath());
    WriteRaw(ProfilePath(), GetParam().apply(good));
    // The copy gets the same damage as the file, so neither can be parsed and only the defaults
    // remain.
    platform::Prefs().SetString(ProfilePath(), GetParam().apply(good));

    EXPECT_EQ(JsonDataTool::ReadJson<UserData>(ProfilePath(), LoadMode::None), UserData{});
}

// Each result must be text that Parse rejects. For "last_byte_lost" this requires the good text to
// end with its closing brace; after a final newline the shortened text would still be valid.
INSTANTIATE_TEST_SUITE_P(
    JsonDataTool, TornFileTest,
    ::testing::Values(
        Damage{"half", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        Damage{"last_byte_lost", [](const std::string& good) { return good.substr(0, good.size() - 1); }},
        Damage{"empty", [](const std::string&) { return std::string(); }},
        Damage{"null", [](const std::string&) { return std::string("null"); }},
        Damage{"zeroed", [](const std::string& good) { return std::string(good.size(), '\0'); }},
        Damage{"wrong_kind", [](const std::string&) { return std::string("{\"goldCount\": [1]}"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A record whose serialisation always fails.
struct Unwritable : IData {};
// Has to stay in the namespace of Unwritable, where argument-dependent lookup finds it. The
// template parameter leaves the JSON type open.
template <typename J>
void to_json(J&, const Unwritable&) {
    throw std::runtime_error("cannot serialise");
}
template <typename J>
void from_json(const J&, Unwritable&) {}

TEST_F(JsonDataToolTest, FailedSerialisationKeepsTheFileAndTheBackup) {
    JsonDataTool::WriteJson(ProfilePath(), Profile(5));
    std::string before = ReadText(ProfilePath());
    testing_support::LogCapture logs;

    // Aimed at the path that already holds a good profile. The text must be complete before the
    // file or the backup is touched, or the exception would cost the last good state.
    JsonDataTool::WriteJson(ProfilePath(), Unwritable{});

    EXPECT_EQ(ReadText(ProfilePath()), before);
    EXPECT_EQ(JsonDataTool::Backup(ProfilePath()), before);
    EXPECT_GE(logs.Errors(), 1u);
}

TEST_F(JsonDataToolTest, FailedFileWriteStillUpdatesTheBackup) {
    // A plain file where the folder should be: the save file cannot be created.
    WriteRaw(DataFolder() / "blocked", "x");
    std::string path = (DataFolder() / "blocked" / "userData.json").string();
    testing_support::LogCapture logs;

    JsonDataTool::WriteJson(path, Profile(9));

    // The file error is certain to be logged only once the pending write has been carried out, so
    // the wait comes before the count.
    platform::WaitForWrites();
    EXPECT_GE(logs.Errors(), 1u);
    EXPECT_EQ(JsonDataTool::Parse<UserData>(*JsonDataTool::Backup(path)), Profile(9));
    // The next read finds no file and recovers the state from the backup.
    EXPECT_EQ(JsonDataTool::ReadJson<UserData>(path, LoadMode::None), Profile(9));
}

TEST_F(JsonDataToolTest, WriteLeavesNoTemporaryFile) {
    // Two writes cover both creating the file and replacing an existing one.
    JsonDataTool::WriteJson(ProfilePath(), Profile(1));
    JsonDataTool::WriteJson(ProfilePath(), Profile(2));
    platform::WaitForWrites();
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder() / "json")) {
        EXPECT_EQ(entry.path().filename(), "userData.json");
    }
}

TEST_F(JsonDataToolTest, ResourceModeReadsTextResources) {
    platform::Folders folders = platform::DefaultFolders();
    // Keeps saves in the fixture's folder, which the default folders would otherwise replace,
    // while resources get a tree of their own.
    folders.data = DataFolder();
    folders.resourceRoots = {dir_.Path() / "res"};
    std::string error;
    ASSERT_TRUE(platform::InitFolders(folders, &error)) << error;
    WriteRaw(dir_.Path() / "res" / "Json" / "good.json", R"({"goldCount": 3})");
    WriteRaw(dir_.Path() / "res" / "Json" / "bad.json", "[");

    // A resource is named without root or suffix: "Json/good" is read from res/Json/good.json.
    EXPECT_EQ(JsonDataTool::ReadResource<UserData>("Json/good")->goldCount, 3);
    EXPECT_FALSE(JsonDataTool::ReadResource<UserData>("Json/bad").has_value());
    EXPECT_FALSE(JsonDataTool::ReadResource<UserData>("Json/missing").has_value());
    EXPECT_EQ(JsonDataTool::ReadJson<UserData>("Json/good", LoadMode::Resouces).goldCount, 3);
    // ReadResource reports a missing resource with an empty optional; ReadJson turns the same case
    // into a default record.
    EXPECT_EQ(JsonDataTool::ReadJson<UserData>("Json/missing", LoadMode::Resouces), UserData{});
    // Resources are read-only: nothing is created in their place.
    EXPECT_FALSE(save_test::ExistsOnDisk(dir_.Path() / "res" / "Json" / "missing"));
}

}  // namespace
