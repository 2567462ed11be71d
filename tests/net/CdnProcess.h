#pragma once
// Test helpers: a scratch folder, development certificates made by scripts/make-certs, and
// a cadence-cdn process on free loopback ports.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace nettest {

// A fresh folder under the system temp folder, removed with the object.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return path; }

  private:
    std::filesystem::path path;
};

struct Certs {
    std::filesystem::path ca;
    std::filesystem::path cert;
    std::filesystem::path key;
};

// Runs scripts/make-certs with XDG_DATA_HOME = base. Empty paths on failure.
Certs MakeCerts(const std::filesystem::path& base);

// Runs a program to its end with extra environment entries ("NAME=value"); its exit code,
// or -1 when it could not run.
int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

// The files of a folder (recursively), relative to it; empty when it does not exist.
std::vector<std::string> FilesIn(const std::filesystem::path& folder);

class CdnProcess {
  public:
    CdnProcess() = default;
    ~CdnProcess();
    CdnProcess(const CdnProcess&) = delete;
    CdnProcess& operator=(const CdnProcess&) = delete;

    // Starts the built server on free ports with the given options and waits until it
    // listens. False, with the reason in *error, when it does not come up.
    bool Start(const std::vector<std::string>& options, const std::filesystem::path& scratch,
               std::string* error);
    // SIGTERM and wait; the exit status (0 for a clean exit), -1 when not running.
    int Stop();

    int Port() const { return port; }
    int TimePort() const { return timePort; }

  private:
    pid_t pid = -1;
    int port = 0;
    int timePort = 0;
};

std::string CdnBinary();

}  // namespace nettest
