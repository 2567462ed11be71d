// The layout check on small templates that fail and pass, and on every screen template the
// game ships.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/LayoutCheck.h"
#include "platform/scene/SceneGraph.h"
#include "platform/store/Paths.h"
#include "platform/uikit/UiInput.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Loads templates into the real scene graph, from the test data as well as the shipped assets, and
// hands back what the layout check found.
class LayoutCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Folders folders = platform::DefaultFolders();
        folders.data = dir_.Path();
        // The test templates go in front of the default roots, which stay in the list.
        folders.resourceRoots.insert(folders.resourceRoots.begin(),
                                     fs::path(CADENCE_TEST_DATA) / "scenarios");
        std::string error;
        ASSERT_TRUE(platform::InitFolders(folders, &error)) << error;
        platform::InitUiToolkit();
    }
    // The scene graph is one instance for the whole process, so nodes left by one test would still
    // be there in the next.
    void TearDown() override { platform::SceneGraph::Instance().Clear(); }

    app::LayoutCheckResult Check(const std::string& path) {
        app::LayoutCheckResult result;
        std::string error;
        // EXPECT, not ASSERT, because a fatal check cannot be used in a function that returns a
        // value. If the check fails, the caller gets the result as far as it was filled.
        EXPECT_TRUE(app::CheckTemplateLayout(path, InterfaceLanguages(), result, error)) << error;
        return result;
    }

    testing_support::TempDir dir_;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

TEST_F(LayoutCheck, AFittingTemplatePassesInEveryLanguage) {
    const app::LayoutCheckResult r = Check("Prefabs/Test/LayoutFits");
    EXPECT_TRUE(r.problems.empty()) << Joined(r.problems);
    // The inactive text is left out; the two keyed ones are laid out in all 21 languages.
    EXPECT_EQ(r.textsChecked, 3);
    // The text without a key counts once per language too: 3 texts in 21 languages make 63
    // layouts.
    EXPECT_EQ(r.layoutsMade, 21 * 3);
}

TEST_F(LayoutCheck, ATextTooLongInSomeLanguagesIsReportedForEachOfThem) {
    const app::LayoutCheckResult r = Check("Prefabs/Test/LayoutOverflow");
    const std::string all = Joined(r.problems);
    // The fragment stops before the measured size, so the test does not depend on exact text
    // widths.
    EXPECT_NE(all.find("German: LayoutOverflow/Play: \"Spielen\" does not fit: it needs"), std::string::npos)
        << all;
    EXPECT_NE(all.find("the rectangle is 100 x 60"), std::string::npos) << all;
    EXPECT_NE(all.find("Russian: "), std::string::npos) << all;
    // English "Play" fits the same box.
    EXPECT_EQ(all.find("English: "), std::string::npos) << all;
}

TEST_F(LayoutCheck, TwoOverlappingTextsAreOneProblemNamingBoth) {
    const app::LayoutCheckResult r = Check("Prefabs/Test/LayoutOverlap");
    // The same overlap in all 21 languages is folded into one entry ending in "(every language)".
    // The count is fatal because the next line reads entry 0.
    ASSERT_EQ(r.problems.size(), 1u) << Joined(r.problems);
    EXPECT_EQ(r.problems[0], "LayoutOverlap/Coins and LayoutOverlap/Stars overlap (every language)");
}

TEST_F(LayoutCheck, UnknownTextIdsAndMalformedKeysAreNamed) {
    // Must exist before Check runs, since the loader logs its complaint while loading.
    testing_support::LogCapture log;
    const app::LayoutCheckResult r = Check("Prefabs/Test/LayoutBadKeys");
    // Once, not once a language.
    ASSERT_EQ(r.problems.size(), 1u) << Joined(r.problems);
    EXPECT_EQ(r.problems[0], "LayoutBadKeys/Unknown: no text id 'no_such_key' in csv/Language");
    // A key that is not a text is a template error: the loader leaves that text out and says why.
    EXPECT_TRUE(log.Contains("languageKey: a text or a list of texts")) << log.Records().size();
    // Only the text with the unknown id is counted; the malformed one never became a text.
    EXPECT_EQ(r.textsChecked, 1);
}

TEST_F(LayoutCheck, EveryShippedScreenTemplatePasses) {
    const fs::path ui = fs::path(CADENCE_SOURCE_DIR) / "assets/Prefabs/UI";
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(ui)) {
        if (entry.path().extension() != ".json") continue;
        // Turns a file into the name the loader takes: Tips/Tips.json under the UI folder becomes
        // Prefabs/UI/Tips/Tips, without the extension.
        const std::string resource =
            ("Prefabs/UI" / fs::relative(entry.path(), ui)).replace_extension().string();
        const app::LayoutCheckResult r = Check(resource);
        EXPECT_TRUE(r.problems.empty()) << resource << ":\n" << Joined(r.problems);
        ++checked;
    }
    // Without this, a folder holding no templates would pass with nothing checked.
    EXPECT_GE(checked, 1);
}

}  // namespace
