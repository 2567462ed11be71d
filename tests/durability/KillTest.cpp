// Every path that moves coins or ownership, walked by the built game (headless, as a player
// would: taps, a run, an ad) and killed with SIGKILL at random moments. After the next boot:
// coins charged if and only if the item is owned, each reward paid at most once and never
// lost once the game said it was on the disk, stars and best score kept with the run's coins.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/BuildPaths.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kStartGold = 1000;
constexpr int kKills = 64;         // per path
constexpr int kMaxAttempts = 400;  // a walk that ends before its kill is tried again
constexpr int kTogether = 2;       // walks killed at once

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

nlohmann::json ReadJson(const fs::path& file) {
    nlohmann::json root = nlohmann::json::parse(ReadAll(file), nullptr, false);
    return root.is_object() ? root : nlohmann::json::object();
}

// What the saves hold after the next boot, for the items the walks move.
struct Saved {
    int gold = -1;
    bool weapon3 = false;  // owned
    int day = -1;          // sign-in day claimed last
    int stars = -1;        // of song 2209
    int topScore = -1;
    bool finished = false;  // 2209 among the songs finished once
    bool song2211 = false;  // owned
    int revives = 0;
};

Saved ReadSaved(const fs::path& data) {
    Saved s;
    const nlohmann::json user = ReadJson(data / "json/userData.json");
    s.gold = user.value("goldCount", -1);
    for (const auto& song : user.value("songDatas", nlohmann::json::array())) {
        if (song.value("songID", 0) == 2211) s.song2211 = true;
        if (song.value("songID", 0) == 2209) {
            s.stars = song.value("Stars", -1);
            s.topScore = song.value("topScore", -1);
        }
    }
    for (const auto& e : ReadJson(data / "json/equip.json").value("equipDatas", nlohmann::json::array())) {
        if (e.value("id", 0) == 3 && e.value("isGet", 0) == 1) s.weapon3 = true;
    }
    s.day = ReadJson(data / "json/singIn.json").value("day", -1);
    for (const auto& id :
         ReadJson(data / "json/accountSongIDs.json").value("FirstSongIDs", nlohmann::json::array())) {
        if (id == 2209) s.finished = true;
    }
    for (const auto& e : ReadJson(data / "json/LogEvent.json").value("SongEvenst", nlohmann::json::array())) {
        s.revives += e.value("ResurgenceCount", 0);
    }
    return s;
}

// What a killed walk had said was on the disk before it died.
std::vector<std::string> ShownLines(const std::string& log) {
    std::vector<std::string> lines;
    static const std::regex line(R"(on the disk: ([^\n]*))");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
        lines.push_back((*it)[1]);
    }
    return lines;
}

bool Said(const std::vector<std::string>& shown, const std::string& part) {
    return std::any_of(shown.begin(), shown.end(),
                       [&](const std::string& s) { return s.find(part) != std::string::npos; });
}

int OreCoinsShown(const std::vector<std::string>& shown) {
    int sum = 0;
    static const std::regex ore(R"(^(\d+) ore coins paid)");
    for (const std::string& s : shown) {
        std::smatch m;
        if (std::regex_search(s, m, ore)) sum += std::stoi(m[1]);
    }
    return sum;
}

// One money path: its walk, the profile it starts from, and what may be on the disk after.
struct MoneyPath {
    const char* name;
    const char* walk;
    bool adsFail;  // the coin revive is offered only when no ad is to be had
    // Empty when the saves are one of the allowed states; else what is wrong. `after` tells
    // whether the step was found on the disk.
    std::string (*judge)(const Saved& s, const std::vector<std::string>& shown, bool& after);
};

void PrintTo(const MoneyPath& p, std::ostream* os) { *os << p.name; }

std::string Describe(const Saved& s) {
    return "gold " + std::to_string(s.gold) + ", weapon 3 " + (s.weapon3 ? "owned" : "not owned") + ", day " +
           std::to_string(s.day) + ", stars " + std::to_string(s.stars) + ", best " +
           std::to_string(s.topScore) + ", finished " + (s.finished ? "yes" : "no") + ", revives " +
           std::to_string(s.revives) + ", song 2211 " + (s.song2211 ? "owned" : "not owned");
}

std::string JudgeWeapon(const Saved& s, const std::vector<std::string>& shown, bool& after) {
    const bool before = s.gold == kStartGold && !s.weapon3;
    after = s.gold == kStartGold - 300 && s.weapon3;
    if (!before && !after) return "coins and weapon apart";
    if (before && Said(shown, "300 coins paid for weapon 3")) return "the purchase was shown, then lost";
    return {};
}

std::string JudgeSignIn(int coins, const char* said, const Saved& s, const std::vector<std::string>& shown,
                        bool& after) {
    const bool before = s.gold == kStartGold && s.day == 3;
    after = s.gold == kStartGold + coins && s.day == 4;
    if (!before && !after) return "the day and its coins apart";
    if (before && Said(shown, said)) return "the claim was shown, then lost";
    return {};
}

std::string JudgeClaim(const Saved& s, const std::vector<std::string>& shown, bool& after) {
    return JudgeSignIn(100, "sign-in day claimed, 100 coins paid", s, shown, after);
}

std::string JudgeDouble(const Saved& s, const std::vector<std::string>& shown, bool& after) {
    return JudgeSignIn(200, "ad reward SingIn (200) paid", s, shown, after);
}

std::string JudgeSong(const Saved& s, const std::vector<std::string>& shown, bool& after) {
    const bool before = s.gold == kStartGold && !s.song2211;
    after = s.gold == kStartGold - 80 && s.song2211;
    if (!before && !after) return "coins and song apart";
    if (before && Said(shown, "80 coins paid for song 2211")) return "the purchase was shown, then lost";
    return {};
}

std::string JudgeRevive(const Saved& s, const std::vector<std::string>& shown, bool& after) {
    const bool before = s.gold == kStartGold && s.revives == 0;
    after = s.gold == kStartGold - 300 && s.revives == 1;
    if (!before && !after) return "coins and revive apart";
    if (before && Said(shown, "300 coins paid for a revive")) return "the revive was shown, then lost";
    return {};
}

// The run's result (3 stars, best score 1144, 150 coins: the steering plays the same every
// time) comes after the ore mine, whose strikes pay a random few coins each, one step each.
std::string JudgeResults(const Saved& s, const std::vector<std::string>& shown, bool& after) {
    const int ore = OreCoinsShown(shown);
    const bool before = s.stars == 0 && s.topScore == 0 && !s.finished;
    after = s.stars == 3 && s.topScore == 1144 && s.finished;
    if (!before && !after) return "stars, best score and first finish apart";
    if (after) {
        // Every ore payment came before the result and was said before it.
        if (s.gold != kStartGold + ore + 150) return "the result's coins not with it";
        return {};
    }
    if (Said(shown, "result of song 2209")) return "the result was shown, then lost";
    // Ore coins said are kept; at most the one payment being made when the kill came (a
    // scatter token pays up to 60) is more.
    if (s.gold < kStartGold + ore || s.gold > kStartGold + ore + 60) return "ore coins lost or paid twice";
    return {};
}

const MoneyPath kPaths[] = {
    {"shop_weapon", "shop-buy.txt", false, JudgeWeapon},
    {"picker_weapon", "picker-buy.txt", false, JudgeWeapon},
    {"signin_claim", "signin-claim.txt", false, JudgeClaim},
    {"signin_double", "signin-double.txt", false, JudgeDouble},
    {"song", "song-buy.txt", false, JudgeSong},
    {"coin_revive", "revive.txt", true, JudgeRevive},
    {"results", "results.txt", false, JudgeResults},
};

// A data folder with a returning player: 1000 coins, the tutorial done, sign-in day 3 claimed
// two days ago (so the boot offers day 4) or just now (so it stays away).
void Prepare(const fs::path& data, const MoneyPath& path) {
    fs::create_directories(data / "json");
    std::ofstream(data / "json/userData.json") << R"({"FirstLogic": 1, "goldCount": 1000})";
    const bool signin = std::string(path.walk).starts_with("signin");
    const long long claimed = static_cast<long long>(std::time(nullptr)) - (signin ? 2 * 86400 : 0);
    std::ofstream(data / "json/singIn.json") << R"({"day": 3, "lastSingInTime": )" << claimed << "}";
    if (path.adsFail) std::ofstream(data / "cadence.cfg") << "ads_fault = load\n";
}

struct Walker {
    pid_t pid = -1;
    fs::path dir;
    Clock::time_point started;
    Clock::time_point killAt;
    bool killed = false;
    std::optional<int> status;  // once it has ended
};

// Starts the game on a walk; its output goes to files in `dir`.
pid_t Start(const fs::path& dir, const std::string& walk) {
    const std::string program = std::string(CADENCE_BINARY_DIR) + "/cadence";
    const std::string data = (dir / "data").string();
    const std::string script = (fs::path(CADENCE_SOURCE_DIR) / "tests/durability/walks" / walk).string();
    const std::string out = (dir / "out").string();
    const std::string err = (dir / "err").string();
    std::vector<std::string> args = {program,    "--headless", "--skip-tutorial", "--data-dir", data,
                                     "--script", script};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = open("/dev/null", O_RDONLY);
        if (o < 0 || e < 0 || in < 0) _exit(127);
        dup2(o, 1);
        dup2(e, 2);
        dup2(in, 0);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// Runs a walk to its end; the exit code.
int RunToEnd(const fs::path& dir, const std::string& walk) {
    pid_t pid = Start(dir, walk);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Seconds from the first log line to the last step said to be on the disk (the step a path is
// judged by comes last); none without one.
std::optional<double> LastStepAt(const std::string& log) {
    static const std::regex stamp(R"((\d\d):(\d\d):(\d\d)\.(\d\d\d) )");
    auto seconds = [](const std::smatch& m) {
        return std::stoi(m[1]) * 3600.0 + std::stoi(m[2]) * 60.0 + std::stoi(m[3]) + std::stoi(m[4]) / 1000.0;
    };
    std::smatch first;
    if (!std::regex_search(log, first, stamp)) return std::nullopt;
    const size_t at = log.rfind("on the disk: ");
    if (at == std::string::npos) return std::nullopt;
    const size_t lineStart = log.rfind('\n', at);
    std::smatch step;
    const std::string line = log.substr(lineStart == std::string::npos ? 0 : lineStart + 1, 16);
    if (!std::regex_search(line, step, stamp)) return std::nullopt;
    return std::max(0.0, seconds(step) - seconds(first));
}

class KillTest : public ::testing::TestWithParam<MoneyPath> {};

TEST_P(KillTest, KilledAtAnyMomentCoinsAndWhatTheyPaidForStayTogether) {
    const MoneyPath& path = GetParam();
    testing_support::TempDir root;

    // A walk to its end: the step happens, and how long the walk takes here, now.
    const fs::path whole = root.Path() / "whole";
    Prepare(whole / "data", path);
    auto started = Clock::now();
    ASSERT_EQ(RunToEnd(whole, path.walk), 0) << ReadAll(whole / "out") << ReadAll(whole / "err");
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    // The first walk reads its content cold; a second one times the walks that follow, so that
    // kills are not aimed past the end of most of them.
    {
        const fs::path again = root.Path() / "again";
        Prepare(again / "data", path);
        started = Clock::now();
        ASSERT_EQ(RunToEnd(again, path.walk), 0) << ReadAll(again / "err");
        seconds = std::min(seconds, std::chrono::duration<double>(Clock::now() - started).count());
        fs::remove_all(again);
    }
    {
        bool after = false;
        const Saved saved = ReadSaved(whole / "data");
        EXPECT_EQ(path.judge(saved, ShownLines(ReadAll(whole / "err")), after), "") << Describe(saved);
        ASSERT_TRUE(after) << "the walk did not make its step: " << Describe(saved);
    }

    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Where the step falls, as a share of the walk.
    const double stepShare =
        std::clamp(LastStepAt(ReadAll(whole / "err")).value_or(seconds / 2) / seconds, 0.0, 1.0);
    // How long a walk takes follows the machine's load, which changes while the test runs, and
    // walks on a busy machine differ: the kills are aimed at a span that grows a little with
    // each walk killed and shrinks with each that ended first, so that about a quarter end
    // first whatever the load, and kills fall on both sides of the step.
    double span = seconds;
    // Half the kills anywhere in the walk, from its start to a little past the span's end; the
    // other half around the step, which a long walk (a whole run) reaches only late.
    auto moment = [&](std::mt19937& r) {
        const double step = span * stepShare;
        const double reach = std::max(0.05, span - step);
        const double from = std::bernoulli_distribution(0.5)(r) ? 0.0 : std::max(0.0, step - reach);
        return std::uniform_real_distribution<double>(from, span * 1.1)(r);
    };

    int kills = 0;
    int afters = 0;
    int failures = 0;
    for (int attempt = 0; kills < kKills && attempt < kMaxAttempts; attempt += kTogether) {
        std::vector<Walker> walkers;
        for (int k = 0; k < kTogether; ++k) {
            Walker w;
            w.dir = root.Path() / ("kill" + std::to_string(attempt + k));
            Prepare(w.dir / "data", path);
            w.started = Clock::now();
            w.pid = Start(w.dir, path.walk);
            ASSERT_GT(w.pid, 0);
            w.killAt = w.started + std::chrono::microseconds(static_cast<int64_t>(moment(random) * 1e6));
            walkers.push_back(std::move(w));
        }
        // Each walker is killed at its moment unless it has ended by then.
        for (size_t running = walkers.size(); running > 0;) {
            for (Walker& w : walkers) {
                if (w.status) continue;
                int status = 0;
                const pid_t done = waitpid(w.pid, &status, WNOHANG);
                ASSERT_GE(done, 0);
                if (done == w.pid) {
                    w.status = status;
                    --running;
                    span *= WIFSIGNALED(status) ? 1.02 : 0.94;
                } else if (!w.killed && Clock::now() >= w.killAt) {
                    kill(w.pid, SIGKILL);
                    w.killed = true;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        for (Walker& w : walkers) {
            if (!WIFSIGNALED(*w.status)) {
                fs::remove_all(w.dir);
                continue;  // it ended before the kill: not counted
            }
            ++kills;
            const std::vector<std::string> shown = ShownLines(ReadAll(w.dir / "err"));
            // The next start brings the files up to what was committed.
            const fs::path next = w.dir / "next";
            fs::create_directories(next);
            fs::create_symlink(w.dir / "data", next / "data");
            ASSERT_EQ(RunToEnd(next, "reboot.txt"), 0) << ReadAll(next / "err");
            const Saved saved = ReadSaved(w.dir / "data");
            bool after = false;
            const std::string fault = path.judge(saved, shown, after);
            if (!fault.empty()) {
                ++failures;
                ADD_FAILURE() << path.name << ", kill " << kills << ": " << fault << " (" << Describe(saved)
                              << "); said on the disk: " << ::testing::PrintToString(shown);
            }
            afters += after ? 1 : 0;
            if (failures == 0) fs::remove_all(w.dir);
        }
    }
    EXPECT_GE(kills, kKills) << "too few walks were killed before their end";
    // Kills on both sides of the step, or the test has shown nothing.
    EXPECT_GT(afters, 0) << "no kill came after the step";
    EXPECT_LT(afters, kills) << "no kill came before the step";
    RecordProperty("kills", kills);
    RecordProperty("after_the_step", afters);
    std::printf("%s: %d kills, %d after the step\n", path.name, kills, afters);
}

INSTANTIATE_TEST_SUITE_P(MoneyPaths, KillTest, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
