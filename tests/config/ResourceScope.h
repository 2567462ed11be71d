#pragma once
// Points the resource lookup at fixture folders (and the data folder at a fresh temp folder)
// for as long as it lives; the development tree's folders come back afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/Paths.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestSupport.h"

namespace config_test {

class ResourceScope {
  public:
    explicit ResourceScope(std::vector<std::filesystem::path> roots) {
        platform::Folders folders = platform::DefaultFolders();
        folders.data = dir_.Path() / "data";
        folders.resourceRoots = std::move(roots);
        std::string error;
        EXPECT_TRUE(platform::InitFolders(folders, &error)) << error;
    }
    ~ResourceScope() {
        platform::Folders folders = platform::DefaultFolders();
        folders.data = dir_.Path() / "restored";
        std::string error;
        platform::InitFolders(folders, &error);
    }
    ResourceScope(const ResourceScope&) = delete;
    ResourceScope& operator=(const ResourceScope&) = delete;

    const std::filesystem::path& TempFolder() const { return dir_.Path(); }

  private:
    testing_support::TempDir dir_;
};

inline std::filesystem::path TestData(const std::string& sub) {
    return std::filesystem::path(CADENCE_TEST_DATA) / sub;
}

}  // namespace config_test
