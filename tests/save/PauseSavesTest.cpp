// Going to the background: the game may be killed without another call, so every save must
// be on the disk when the pause returns, even when the disk is slow.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/store/KeyValueStore.h"
#include "save/EquipDataMgr.h"
#include "save/PauseSaves.h"
#include "save/UserDataCtrl.h"
#include "tests/save/SaveFixture.h"
#include "tests/support/SlowDisk.h"

namespace {

// The file as a program started after a kill would read it, without waiting for anything.
std::string FileNow(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PauseSavesTest : public save_test::SaveTest {};

TEST_F(PauseSavesTest, ReturnsOnlyWhenEverySaveIsOnTheDisk) {
    UserDataCtrl::Instance()->data();
    EquipDataMgr::Instance()->data();
    {
        testing_support::SlowDisk slow(std::chrono::milliseconds(40));
        UserDataCtrl::Instance()->AddGold(250);
        EquipDataMgr::Instance()->GetAEquip(4);
        WritePauseSaves();

        auto profile = JsonDataTool::Parse<UserData>(FileNow(SavePath("/json/userData.json")));
        ASSERT_TRUE(profile.has_value());
        EXPECT_EQ(profile->goldCount, 250);
        auto equip = JsonDataTool::Parse<EquipDatas>(FileNow(SavePath("/json/equip.json")));
        ASSERT_TRUE(equip.has_value());
        EXPECT_EQ(*equip, EquipDataMgr::Instance()->data());
    }
    // The backups are committed too: a store opened now (another process) has them.
    auto other = platform::KeyValueStore::Open(PrefsFile());
    ASSERT_TRUE(other);
    EXPECT_EQ(JsonDataTool::Parse<UserData>(other->GetString(SavePath("/json/userData.json")))->goldCount,
              250);
}

}  // namespace
