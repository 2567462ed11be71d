// `cadence --headless --script FILE` and `cadence-preview --layout-check` as programs: exit
// codes and what they print.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/ImageFile.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Runs the built binaries through the shell and judges them from outside, by exit code and by text
// found in what they print. Program() sends both output streams to files in the caller's folder
// and reads them back into a result; Walk() adds a script file and a data folder to that. Tables
// of script lines, of layout templates and the walks found in the source tree feed the
// parameterized suites. The single tests cover clashing options, inputs that must not be read and
// a run that draws in a window. In the script cases, 0 means the walk passed, 1 that a step failed
// and 2 that the command or script was refused.
struct ProgramRun {
    // Stays -1 when the status is not a normal exit, a value that no case expects.
    int code = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, because the iterator of a failed stream
// equals the end iterator at once.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A program that draws runs without the leak check: the GL driver keeps allocations for the
// process's life.
ProgramRun Program(const std::string& program, const std::string& args, const fs::path& dir,
                   bool draws = false) {
    // The shell splits this line and nothing is quoted, so paths and arguments must hold no spaces
    // or shell characters. Input from /dev/null gives a program that reads it an immediate end
    // instead of a wait. A second run in the same `dir` overwrites the output of the first.
    const std::string command = std::string(CADENCE_BINARY_DIR) + "/" + program + " " + args + " >" +
                                (dir / "out").string() + " 2>" + (dir / "err").string() + " </dev/null";
    const int status = draws ? testing_support::RunWithoutLeakCheck(command) : std::system(command.c_str());
    // std::system gives a wait status and not an exit code: on Linux an exit with 2 arrives as
    // 512.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir / "out"), ReadFile(dir / "err")};
}

// Writes the script and walks it on a fresh data folder.
ProgramRun Walk(const std::string& script) {
    // The result holds copies of the output, so it does not depend on this folder after the
    // return.
    testing_support::TempDir dir;
    // The expected messages start with this file name, as in "walk.txt:1:", so renaming it breaks
    // the tables.
    const fs::path file = dir.Path() / "walk.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the program opens it.
    std::ofstream(file) << script;
    return Program("cadence",
                   "--headless --data-dir " + (dir.Path() / "data").string() + " --script " + file.string(),
                   dir.Path());
}

struct WalkCase {
    const char* name;
    const char* script;
    int code;
    const char* said;  // a part of what the program printed
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type; failures then show the case's name instead of raw bytes.
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class ScriptCommand : public ::testing::TestWithParam<WalkCase> {};

TEST_P(ScriptCommand, ExitsAndSays) {
    const WalkCase& c = GetParam();
    const ProgramRun r = Walk(c.script);
    EXPECT_EQ(r.code, c.code) << r.out << r.err;
    // Both streams are searched as one text, so these cases do not pin down which of them carries
    // the message.
    EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << r.out << r.err;
}

// Comments and blank lines are not counted as steps: "Passes" has ten lines, one a comment, and
// expects 9. Line numbers in messages do count from the top of the file. The limit cases sit
// beyond their bounds: 86401s is one second over a day, 90000000 ms is 25 hours, and 2000000d is
// about 5476 years, which fits once but not twice before the year 9999. 1099511627777 is 2^40 + 1,
// which cut to 32 bits would become a harmless 1.
const WalkCase kWalks[] = {
    {"Passes",
     "# a new player's first seconds\n"
     "wait until state Wind within 2s\n"
     "check save userData.goldCount = 0\n"
     "language Japanese\n"
     "check save userData.Language = 22\n"
     "clock 2026-12-24 09:00\n"
     "zone +9\n"
     "wait 10 frames\n"
     "screenshot menu.png\n"
     "check layout all languages\n",
     0, "scenario passed: 9 steps"},
    {"ScreenshotIsANoteWithoutAWindow", "screenshot menu.png\n", 0,
     "walk.txt:1: screenshot menu.png skipped: no window"},
    {"FailedCheckExitsOne", "check save userData.goldCount = 300\n", 1,
     "walk.txt:1: check save userData.goldCount = 300: found 0"},
    {"TapOnNothingExitsOne", "tap MainView/Top/NoSuchButton within 0.5s\n", 1,
     "tap MainView/Top/NoSuchButton within 0.5s: no node MainView/Top/NoSuchButton appeared within 0.5 s"},
    {"BadLineExitsTwo", "wait 2s\nwait 3 parsecs\n", 2, "walk.txt:2: 'parsecs' is not a unit of time here"},
    {"NoUnit", "tap MainView within 5\n", 2, "walk.txt:1: '5' needs a unit (s or ms)"},
    {"OnlyComments", "# nothing yet\r\n\r\n   # still nothing", 0, "scenario passed: 0 steps"},
    {"BadDate", "clock 2026-02-30 10:00\n", 2, "walk.txt:1: '2026-02-30 10:00' is not a real date and time"},
    {"BadZone", "zone +15\n", 2, "walk.txt:1: '+15' is not an offset from UTC"},
    {"BadLanguage", "language Klingon\n", 2,
     "walk.txt:1: 'Klingon' is not an interface language (English, Chinese"},
    {"BadState", "check state Flying\n", 2, "walk.txt:1: 'Flying' is not a game state (None, Wind"},
    {"UnclosedQuote", "check text TipsView/Image/des = \"Keys\n", 2,
     "walk.txt:1: a quoted text is not closed"},
    {"ExtraWords", "check state Wind now\n", 2, "walk.txt:1: unexpected 'now' at the end"},
    {"ClockShiftPastTheYearsExitsTwo", "clock advance 1000000000000d\n", 2,
     "walk.txt:1: '1000000000000d' moves the clock past the years 1970 to 9999"},
    {"ClockShiftsAddingUpPastTheYearsExitTwo", "clock advance 2000000d 2000000d\n", 2,
     "walk.txt:1: '2000000d' moves the clock past the years 1970 to 9999"},
    {"WaitLongerThanADayExitsTwo", "wait 86401s\n", 2,
     "walk.txt:1: '86401s' is longer than a day of game time"},
    {"WithinLongerThanADayExitsTwo", "tap MainView within 90000000 ms\n", 2,
     "walk.txt:1: '90000000' is longer than a day of game time"},
    {"MoreFramesThanTheCommandLineTakesExitsTwo", "wait 1099511627777 frames\n", 2,
     "walk.txt:1: '1099511627777 frames' is more than --frames takes"},
    {"UnknownSongFailsItsStep", "song 99999\n", 1,
     "walk.txt:1: song 99999: no song 99999 in the song table; the songs are"},
};

// The names become parts of test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Walks, ScriptCommand, ::testing::ValuesIn(kWalks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptCommandLine, MissingFileAndClashingOptionsExitTwo) {
    testing_support::TempDir dir;
    ProgramRun r =
        Program("cadence", "--headless --script " + (dir.Path() / "none.txt").string(), dir.Path());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("none.txt: cannot read the scenario"), std::string::npos) << r.err;
    // The test never creates x.txt; the expected text is the one about the options, not the one
    // about a file that cannot be read.
    for (const char* clash : {"--frames 10", "--song 2209", "--autoplay --song 2209"}) {
        r = Program("cadence", std::string("--headless ") + clash + " --script x.txt", dir.Path());
        EXPECT_EQ(r.code, 2) << clash;
        EXPECT_NE(r.err.find("--script runs until its last step"), std::string::npos) << r.err;
    }
}

// The address sanitizer reserves terabytes of address space for itself: no address-space
// limit there.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kMemoryBound = "";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test has its own nested #if because a preprocessor without __has_feature could not
// parse the call inside a joined condition.
constexpr const char* kMemoryBound = "";
#else
// The shell counts this limit in units of 1024 bytes, so it is about 4.1 GB. The semicolon keeps
// it in the same shell, whose child programs inherit the limit.
constexpr const char* kMemoryBound = "ulimit -v 4000000; ";
#endif
#else
constexpr const char* kMemoryBound = "ulimit -v 4000000; ";
#endif

TEST(ScriptCommandLine, OnlyARegularFileOfAFewMegabytesIsRead) {
    testing_support::TempDir dir;
    const fs::path fifo = dir.Path() / "pipe";
    // Opening a pipe for reading blocks while nobody writes to it, so a program that simply opened
    // this one would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path big = dir.Path() / "big.txt";
    {
        // Comments only: a file that would pass if it were read.
        std::ofstream out(big);
        const std::string line(1023, '#');
        // Each line is 1023 characters and a newline, 1024 bytes, so 4097 lines make 4 MiB plus 1
        // KiB, just over the limit. The enclosing block closes the stream before the file is used.
        for (int i = 0; i < 4 * 1024 + 1; ++i) out << line << '\n';
    }
    struct Case {
        fs::path script;
        const char* said;
    };
    for (const Case& c :
         {Case{dir.Path(), "the scenario is not a regular file"},
          Case{"/dev/zero", "the scenario is not a regular file"},
          Case{fifo, "the scenario is not a regular file"}, Case{big, "the scenario is larger than 4 MiB"}}) {
        // Bounded in time and memory, so that a reader without limits fails here instead of
        // taking the machine.
        const std::string command = std::string(kMemoryBound) + "timeout 60 " +
                                    std::string(CADENCE_BINARY_DIR) + "/cadence --headless --data-dir " +
                                    (dir.Path() / "data").string() + " --script " + c.script.string() + " >" +
                                    (dir.Path() / "out").string() + " 2>" + (dir.Path() / "err").string() +
                                    " </dev/null";
        const int status = std::system(command.c_str());
        const std::string err = ReadFile(dir.Path() / "err");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << c.script << ": " << status << err;
        // The message must begin with the path as it was given, for example "/dev/zero: the
        // scenario is not a regular file".
        EXPECT_NE(err.find(c.script.string() + ": " + c.said), std::string::npos) << err;
    }
}

TEST(ScriptCommandLine, InTheWindowTheSameWalkTakesItsPictures) {
    if (!testing_support::HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    testing_support::TempDir dir;
    const fs::path file = dir.Path() / "walk.txt";
    std::ofstream(file) << "wait until state Wind within 2s\n"
                        << "screenshot " << (dir.Path() / "first.png").string() << "\n"
                        << "wait 0.2s\n"
                        << "screenshot " << (dir.Path() / "second.png").string() << "\n";
    // Without --headless the program opens a window, so the screenshot steps write files instead
    // of leaving a note. The script gives full paths to keep the pictures in the temporary folder.
    const std::string args = "--data-dir " + (dir.Path() / "data").string() + " --script " + file.string();
    const ProgramRun r = Program("cadence", args, dir.Path(), true);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("scenario passed: 4 steps"), std::string::npos) << r.out;
    for (const char* name : {"first.png", "second.png"}) {
        const std::optional<platform::ImagePixels> picture = platform::ReadPng(dir.Path() / name);
        // Stops the test here, since the lines below dereference the picture.
        ASSERT_TRUE(picture) << name;
        // A portrait window, as the phone's screen.
        EXPECT_GT(picture->height, picture->width) << name;
    }
}

// Every walk kept under tests/scenarios/walks passes on a fresh profile, headless. A walk whose
// first line is "# options: --skip-tutorial" starts with those options.
class KeptWalks : public ::testing::TestWithParam<std::string> {};

// For "# options: --skip-tutorial" this cuts the ten characters of the marker and returns the rest
// behind a space, ready to append to the arguments. An empty or unreadable file gives no options.
// The line starts with '#', so the scenario itself takes it as a comment.
std::string WalkOptions(const fs::path& file) {
    std::ifstream in(file);
    std::string first;
    std::getline(in, first);
    constexpr std::string_view kOptions = "# options:";
    return first.starts_with(kOptions) ? " " + first.substr(kOptions.size()) : std::string();
}

TEST_P(KeptWalks, Pass) {
    testing_support::TempDir dir;
    const fs::path file = fs::path(CADENCE_SOURCE_DIR) / "tests/scenarios/walks" / GetParam();
    const ProgramRun r = Program("cadence",
                                 "--headless --data-dir " + (dir.Path() / "data").string() + " --script " +
                                     file.string() + WalkOptions(file),
                                 dir.Path());
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("scenario passed"), std::string::npos) << r.out << r.err;
}

// Lists the folder when the tests are registered, so a new .txt file becomes a test without an
// edit here. Subfolders are not searched, and a missing folder throws.
std::vector<std::string> WalkFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(CADENCE_SOURCE_DIR) / "tests/scenarios/walks")) {
        if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting keeps the order of the tests the same on every
    // machine.
    std::sort(names.begin(), names.end());
    return names;
}

// Turns a file name into a legal test name: "gold-run.txt" would become "gold_run". Two files that
// differ just in such characters would collide. The cast matters because isalnum is undefined for
// negative char values.
INSTANTIATE_TEST_SUITE_P(Walks, KeptWalks, ::testing::ValuesIn(WalkFiles()), [](const auto& info) {
    std::string name = fs::path(info.param).stem().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

struct LayoutCase {
    const char* resource;
    const char* args;
    int code;
    const char* said;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.resource << " " << c.args; }

class LayoutCommand : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutCommand, ExitsAndSays) {
    const LayoutCase& c = GetParam();
    testing_support::TempDir dir;
    // Templates are loaded from the test data, so the expected texts depend on the fixtures there.
    const std::string assets = std::string(CADENCE_TEST_DATA) + "/scenarios";
    const ProgramRun r =
        Program("tools/preview/cadence-preview",
                std::string(c.resource) + " --assets " + assets + " --layout-check " + c.args, dir.Path());
    EXPECT_EQ(r.code, c.code) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << r.out << r.err;
}

// The first case's count is a product: 3 texts in 21 languages give 63 layouts. LayoutOverflow
// appears twice to show that the language decides, as it fits in English and fails in German. As
// with scripts, a layout fault or a template that cannot be loaded exits with 1 and bad options
// with 2.
INSTANTIATE_TEST_SUITE_P(
    Templates, LayoutCommand,
    ::testing::Values(LayoutCase{"Prefabs/Test/LayoutFits", "--all-languages", 0,
                                 "3 texts in 21 languages, 63 layouts: all fit"},
                      LayoutCase{"Prefabs/Test/LayoutOverflow", "--lang de", 1,
                                 "German: LayoutOverflow/Play: \"Spielen\" does not fit"},
                      LayoutCase{"Prefabs/Test/LayoutOverflow", "--lang en", 0, "all fit"},
                      LayoutCase{"Prefabs/Test/LayoutOverlap", "", 1,
                                 "LayoutOverlap/Coins and LayoutOverlap/Stars overlap (English)"},
                      LayoutCase{"Prefabs/UI/Tips/Tips", "--all-languages", 0, "all fit, none overlap"},
                      LayoutCase{"Prefabs/Test/Nothing", "", 1, "cannot load template Prefabs/Test/Nothing"},
                      LayoutCase{"Prefabs/UI/Tips/Tips", "--lang xx", 2,
                                 "--lang xx is not an interface language"},
                      LayoutCase{"Prefabs/UI/Tips/Tips", "--all-languages --lang de", 2,
                                 "choose --all-languages or --lang"}));

}  // namespace
