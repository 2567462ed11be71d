// The generic loader: locations by folder root, the one mode that loads, missing resources.

#include <gtest/gtest.h>

#include "frame/AppConstant.h"
#include "frame/LoadMgr.h"
#include "tests/config/ResourceScope.h"

namespace {

// Checks how LoadMgr turns a load mode, a folder root and a relative path into a location, and
// when that yields an asset. The scope points the resource lookup at the config fixtures, where
// csv/order is the table that can be loaded. The other tests ask in ways that must give null and
// check what is logged.
class Loading : public ::testing::Test {
  protected:
    config_test::ResourceScope scope{{config_test::TestData("config")}};
};

TEST_F(Loading, LoadsTextResourceByPath) {
    std::shared_ptr<TextAsset> text =
        LoadMgr::Load<TextAsset>(LoadMode::Resouces, LoadPath::Resources, "csv/order");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->name, "csv/order");
    EXPECT_EQ(text->text, "id,text\n5,a\n2,b\n9,c\n");
}

// The other modes give null without a word in the log, unlike a missing resource.
TEST_F(Loading, OnlyResourceModeLoads) {
    testing_support::LogCapture log;
    EXPECT_EQ(LoadMgr::Load<TextAsset>(LoadMode::None, LoadPath::Resources, "csv/order"), nullptr);
    EXPECT_EQ(LoadMgr::Load<TextAsset>(LoadMode::WebRequest, LoadPath::Resources, "csv/order"), nullptr);
    EXPECT_EQ(log.Records().size(), 0u);
}

TEST_F(Loading, MissingResourceIsNullAndLogged) {
    testing_support::LogCapture log;
    EXPECT_EQ(LoadMgr::Load<TextAsset>("csv/nothing_here"), nullptr);
    EXPECT_TRUE(log.Contains("csv/nothing_here"));
    EXPECT_EQ(LoadMgr::Load<TextAsset>("csv/nothing_here"), nullptr);
    EXPECT_EQ(log.Count("csv/nothing_here"), 1u);  // said once, not on every ask
    // From the fixture root this path leads back to the existing csv/order, so the null shows that
    // climbing out of the root is refused.
    EXPECT_EQ(LoadMgr::Load<TextAsset>("../config/csv/order"), nullptr);
}

TEST_F(Loading, LocationsByRoot) {
    EXPECT_EQ(LoadMgr::Location(LoadPath::Resources, "csv/order"), "csv/order");
    EXPECT_EQ(LoadMgr::Location(LoadPath::StreamingAssetsPath, "mp3/1.mp3"),
              AppConstant::StreamingAsset() + "mp3/1.mp3");
    EXPECT_EQ(LoadMgr::Location(LoadPath::DataPath, "x"), AppConstant::DataPath() + "x");
    EXPECT_EQ(LoadMgr::Location(LoadPath::PersistentDataPath, "x"), AppConstant::PersistentDataPath() + "x");
    // A root outside the four above gives an empty location instead of the bare path.
    EXPECT_EQ(LoadMgr::Location(static_cast<LoadPath>(7), "x"), "");
}

TEST_F(Loading, FolderLocationsAreNotResources) {
    // The content folder holds files, not resources; asking for one by folder root finds none.
    for (LoadPath root : {LoadPath::StreamingAssetsPath, LoadPath::DataPath, LoadPath::PersistentDataPath,
                          static_cast<LoadPath>(7)}) {
        EXPECT_EQ(LoadMgr::Load<TextAsset>(LoadMode::Resouces, root, "csv/order"), nullptr)
            << static_cast<int>(root);
    }
}

}  // namespace
