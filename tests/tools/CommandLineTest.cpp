// The tools' command lines: --help succeeds, and every bad option fails before any work with
// one message in the same form.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/BuildPaths.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    // Stays -1 unless the process exits normally, so it cannot match an expected code.
    int code = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, the same as an empty one.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs the tool through the shell with both outputs sent to files, then reads them back. The shell
// splits `args`, so special characters in them need quoting. The folder is named by process id:
// parallel test processes stay apart, but two calls at once in one process would share it.
ToolRun RunTool(const std::string& tool, const std::string& args) {
    const fs::path dir = fs::temp_directory_path() / ("cadence-cli-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string command = std::string(CADENCE_BINARY_DIR) + "/tools/" + tool + " " + args + " >" +
                                (dir / "out").string() + " 2>" + (dir / "err").string() + " </dev/null";
    const int status = std::system(command.c_str());
    ToolRun run;
    // system() returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512
    // and is unpacked to 2 here. A tool that is not found gives the shell's 127.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(dir / "out");
    run.err = ReadFile(dir / "err");
    // Both files are already in memory, and the next run starts with an empty folder.
    fs::remove_all(dir);
    return run;
}

// One command line and its expected answer; a code of 0 marks a help case and decides which stream
// is searched.
struct Case {
    const char* tool;  // under tools/ of the build
    const char* args;
    int code;
    std::vector<const char*> says;  // on stdout for --help, else on stderr
};

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, AnswersWithTheRightCodeAndText) {
    const Case& c = GetParam();
    const ToolRun run = RunTool(c.tool, c.args);
    EXPECT_EQ(run.code, c.code) << run.err;
    const std::string& text = c.code == 0 ? run.out : run.err;
    for (const char* part : c.says) EXPECT_NE(text.find(part), std::string::npos) << part << " in:\n" << text;
    if (c.code == 0) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_EQ(run.out, "");
        const std::string tail = "\nRun with --help for more information.\n";
        EXPECT_TRUE(run.err.ends_with(tail)) << run.err;
        // The tail begins with the newline that ends the message, so the first newline must be the
        // tail's own. For "cadence-preview: --out is required", 34 characters, plus the tail's 39,
        // the first newline sits at 73 - 39 = 34; a second message line would put it earlier.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - tail.size()) << "one message line:\n" << run.err;
    }
}

// Paths below tools/; the "cdn" in the second one also picks the test name.
const char* kPreview = "preview/cadence-preview";
const char* kCdn = "cdn/cadence-cdn";

// The bad --size rows are otherwise complete, so only the size is left to complain about: a zero
// side, a side that is too large, and text after the height.
INSTANTIATE_TEST_SUITE_P(
    Tools, CommandLine,
    ::testing::Values(
        Case{kPreview,
             "--help",
             0,
             {"Usage: cadence-preview", "RESOURCE_PATH", "--out FILE", "--size WxH", "--assets DIR"}},
        Case{kPreview, "", 2, {"cadence-preview: RESOURCE_PATH is required"}},
        Case{kPreview, "Prefabs/UI/Tips/Tips", 2, {"cadence-preview: --out is required"}},
        Case{kPreview, "Prefabs/UI/Tips/Tips --out x.png --size 0x5", 2, {"--size: not WxH"}},
        Case{kPreview, "Prefabs/UI/Tips/Tips --out x.png --size 9000x10", 2, {"--size: not WxH"}},
        Case{kPreview, "Prefabs/UI/Tips/Tips --out x.png --size 10x10x", 2, {"--size: not WxH"}},
        Case{kPreview, "Prefabs/UI/Tips/Tips --out x.png --bogus", 2, {"--bogus"}},
        Case{kCdn,
             "--help",
             0,
             {"Usage: cadence-cdn", "--window-minutes N", "--no-length", "--redirect SCHEME"}},
        Case{kCdn, "--port 70000", 2, {"cadence-cdn: --port: Value 70000 not in range"}},
        Case{kCdn, "--port eighty", 2, {"cadence-cdn: --port"}},
        Case{kCdn, "--window-minutes", 2, {"cadence-cdn: --window-minutes"}},
        Case{kCdn, "--redirect ftp", 2, {"cadence-cdn: --redirect: ftp not in {http,https}"}},
        Case{kCdn, "--no-length --chunked", 2, {"cadence-cdn: --no-length excludes --chunked"}},
        Case{kCdn, "--error-body-mb 5", 2, {"cadence-cdn: --error-body-mb requires --status"}},
        Case{kCdn, "--colour blue", 2, {"cadence-cdn: ", "--colour"}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // The index runs over the whole table and keeps names unique: the seven preview rows are
        // Preview0 to Preview6, and the first cdn row is Cdn7. Inserting a row renames those after
        // it.
        std::string name = std::string(info.param.tool).find("cdn") != std::string::npos ? "Cdn" : "Preview";
        return name + std::to_string(info.index);
    });

}  // namespace
