#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/Log.h"
#include "platform/device/AppStore.h"

extern char** environ;

namespace platform {

AppStoreBridge DesktopAppStore(std::string opener) {
    AppStoreBridge bridge;
    bridge.openStorePage = [opener = std::move(opener)](std::string& error) {
        const std::string url = StorePageUrl();
        if (!IsUsableStoreUrl(url)) {
            error = "the store address is not a plain http(s) address";
            return false;
        }
        // The address is one argument of the opener: no shell ever reads it.
        std::string program = opener;
        std::string argument = url;
        char* argv[] = {program.data(), argument.data(), nullptr};
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
        if (rc != 0) {
            error = program + ": " + std::strerror(rc);
            return false;
        }
        // Reaped in the background so that no zombie is left and the frame never waits.
        std::thread([pid, program] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                Logf(LogLevel::Warning, "AppStore", "{} did not open the store page (status {})", program,
                     status);
            }
        }).detach();
        return true;
    };
    return bridge;
}

}  // namespace platform
