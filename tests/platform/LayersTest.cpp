// The engine layer's include rules, as the build checks them: no module of platform/ reaches
// game code, and none reaches a module above it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/BuildPaths.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// exitCode keeps the raw value from std::system, not a decoded exit status, so the tests only
// compare it with zero.
struct CheckResult {
    int exitCode;
    std::string output;
};

// Runs the CMake script in a child process with sourceRoot as its SOURCE_DIR, then reads the
// report back from check.log. The scratch folder must already exist, because the shell opens the
// log there.
CheckResult CheckLayers(const fs::path& sourceRoot, const fs::path& scratch) {
    fs::path log = scratch / "check.log";
    std::string cmd = std::string(CADENCE_CMAKE_COMMAND) + " -DSOURCE_DIR=" + sourceRoot.string() + " -P " +
                      CADENCE_SOURCE_DIR + "/cmake/CheckLayers.cmake > " + log.string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream in(log);
    return {rc, std::string(std::istreambuf_iterator<char>(in), {})};
}

// The parent folders come first because an ofstream creates none. The temporary stream closes at
// the end of its statement, so the text is on disk before the check reads it.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(Layers, TheEngineLayerKeepsItsIncludeRules) {
    testing_support::TempDir dir;
    CheckResult r = CheckLayers(CADENCE_SOURCE_DIR, dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(Layers, ForbiddenIncludesFailTheCheckAndAreNamed) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // path, text
        bool passes;
        std::string named;  // part of the report
    };
    // Apart from frame/TimeMgr.h, the included headers are never written to the tree, so each
    // verdict has to come from the include path and not from finding the file. The odd spacing in
    // "  #  include" shows that the match may not rely on tidy formatting.
    const Case cases[] = {
        {"lower module includes a lower one",
         {{"platform/render/Mesh.cpp", "#include \"platform/scene/Node.h\"\n#include <vector>\n"}},
         true,
         ""},
        {"module includes game code",
         {{"frame/TimeMgr.h", ""}, {"platform/render/Mesh.cpp", "#include \"frame/TimeMgr.h\"\n"}},
         false,
         "platform/render/Mesh.cpp: the engine layer may not include frame/TimeMgr.h"},
        {"lower module includes a higher one",
         {{"platform/assets/Template.h", "  #  include \"platform/uikit/Canvas.h\"  // a comment\n"}},
         false,
         "module assets may not include platform/uikit/Canvas.h (module uikit)"},
        {"data module includes its drawing",
         {{"platform/render/Mesh.h", "#include \"platform/render/gl/MeshPass.h\"\n"}},
         false,
         "module render may not include platform/render/gl/MeshPass.h (module render_gl)"},
        {"a new folder sits above every listed module",
         {{"platform/ads/Ads.cpp", "#include \"platform/uikit/Canvas.h\"\n"},
          {"platform/core/Log.cpp", "#include \"platform/ads/Ads.h\"\n"}},
         false,
         "module core may not include platform/ads/Ads.h (module ads)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps the files of one tree out of the next.
        testing_support::TempDir dir;
        // The tree gets its own subfolder so that check.log, written beside it, is not part of
        // what is checked.
        fs::path root = dir.Path() / "tree";
        for (const auto& [path, text] : c.files) Write(root / path, text);
        CheckResult r = CheckLayers(root, dir.Path());
        EXPECT_EQ(r.exitCode == 0, c.passes) << r.output;
        // The passing case has no report text to look for.
        if (!c.named.empty()) {
            EXPECT_NE(r.output.find(c.named), std::string::npos) << r.output;
        }
    }
}

}  // namespace
