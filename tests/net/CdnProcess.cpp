/*
 * Runs helper programs and a local CDN server as child processes for the network tests, and
 * manages the temporary folders they use. Programs are launched through one spawn helper, then
 * either waited for at once or kept running as the server. Starting the server polls a ready file
 * for the two ports it reports, and stopping it sends SIGTERM, then SIGKILL if it lingers. The
 * stored pid ties these together: it is set back to -1 as soon as the child has been reaped, so a
 * later stop does not signal an unrelated process.
 */
#include "tests/net/CdnProcess.h"
#include "tests/support/BuildPaths.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

namespace nettest {
namespace {

// The pointers borrow the strings' storage, so the vector passed in must stay alive and unchanged
// while they are in use. The null at the end is the terminator that posix_spawn expects.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// The caller's variables go before the inherited ones, so a lookup that takes the first match
// finds them ahead of a duplicate. The program needs a path, since posix_spawn does not search
// PATH.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env) {
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    auto args = CStrings(argv);
    auto envp = CStrings(env);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), envp.data()) != 0)
        return -1;
    return pid;
}

// Follows the shell convention for a death by signal: SIGTERM (15) gives 143 and SIGKILL (9) gives
// 137.
int ExitCode(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

ScratchDir::ScratchDir() {
    static std::atomic<int> serial{0};
    // The process id separates test programs running at once, and the serial separates folders
    // within one. An earlier process may have had the same id, so leftovers are removed first.
    path = std::filesystem::temp_directory_path() /
           ("cadence-net-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The error_code form keeps a failed cleanup from throwing out of the destructor.
    std::filesystem::remove_all(path, ec);
}

// If the script fails, all three paths come back empty. XDG_DATA_HOME points the script's output
// below base.
Certs MakeCerts(const std::filesystem::path& base) {
    const std::string script = std::string(CADENCE_SOURCE_DIR) + "/scripts/make-certs";
    if (RunProgram({script}, {"XDG_DATA_HOME=" + base.string()}) != 0)
        return {};
    const auto dir = base / "cadence" / "certs";
    return {dir / "ca.pem", dir / "server.pem", dir / "server.key"};
}

// Blocks with no time limit until the program ends. -1 means that it could not be started or
// waited for.
int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    const pid_t pid = Spawn(argv, env);
    if (pid < 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return ExitCode(status);
}

// Paths are relative to the folder and come in no guaranteed order. A missing folder gives an
// empty list.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(std::filesystem::relative(entry.path(), folder).string());
        }
    }
    return files;
}

std::string CdnBinary() {
    return std::string(CADENCE_BINARY_DIR) + "/tools/cdn/cadence-cdn";
}

CdnProcess::~CdnProcess() {
    Stop();
}

bool CdnProcess::Start(const std::vector<std::string>& options,
                       const std::filesystem::path& scratch, std::string* error) {
    static std::atomic<int> serial{0};
    // A new file name for each start, so a restart in the same scratch folder cannot read the
    // ports of an earlier server.
    const auto ready = scratch / ("ready-" + std::to_string(++serial));
    std::vector<std::string> argv = {CdnBinary(), "--port",       "0",           "--time-port", "0",
                                     "--quiet",   "--ready-file", ready.string()};
    argv.insert(argv.end(), options.begin(), options.end());
    pid = Spawn(argv, {});
    if (pid < 0) {
        *error = "cannot start " + CdnBinary();
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(ready);
        // Succeeds only when both numbers can be read; a file that is absent or still lacks the
        // second port is tried again after the sleep.
        if (in >> port >> timePort)
            return true;
        int status = 0;
        // Notices an early exit without blocking, so a bad option fails at once instead of after
        // ten seconds. This call also reaps the child, hence the reset of pid.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            *error = "cadence-cdn exited with " + std::to_string(ExitCode(status));
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    *error = "cadence-cdn did not come up";
    Stop();
    return false;
}

// Returns -1 if nothing is running, -2 if the server had to be killed, and otherwise its exit
// code.
int CdnProcess::Stop() {
    if (pid < 0)
        return -1;
    kill(pid, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // A server that ignores SIGTERM is a failure, but must not outlive the test.
            kill(pid, SIGKILL);
            // SIGKILL cannot be ignored, so this blocking wait ends and leaves no zombie.
            waitpid(pid, &status, 0);
            pid = -1;
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid = -1;
    return ExitCode(status);
}

}  // namespace nettest
