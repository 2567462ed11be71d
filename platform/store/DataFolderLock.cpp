/*
 * Holds an flock on a file in the data folder, with one process-wide record of the descriptor and
 * canonical path. Locking resolves the path first, returns early if that folder is already held,
 * and otherwise lets go of the old lock before trying for the new one, so a failed attempt leaves
 * nothing held.
 */
#include "platform/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {
namespace {

// An fd of -1 means no lock is held.
struct HeldLock {
    int fd = -1;
    std::filesystem::path folder;
};

HeldLock& Held() {
    static HeldLock held;
    return held;
}

std::filesystem::path Canonical(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::canonical(folder, ec);
    return ec ? folder.lexically_normal() : canonical;
}

}  // namespace

bool LockDataFolder(const std::filesystem::path& folder, std::string* error) {
    std::filesystem::path canonical = Canonical(folder);
    if (Held().fd >= 0 && Held().folder == canonical) return true;
    UnlockDataFolder();
    std::filesystem::path file = canonical / "cadence.lock";
    // Close-on-exec keeps a program started from this process from inheriting the descriptor,
    // which would keep the lock alive.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot create " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    // flock belongs to the open file, so even a second lock in this process is refused.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved first, since close may change errno.
        int err = errno;
        ::close(fd);
        if (error) {
            *error = err == EWOULDBLOCK
                         ? "Cadence is already running with the data folder " + canonical.string()
                         : "cannot lock " + file.string() + ": " + std::strerror(err);
        }
        return false;
    }
    Held() = HeldLock{fd, canonical};
    return true;
}

void UnlockDataFolder() {
    if (Held().fd < 0) return;
    ::close(Held().fd);
    Held() = HeldLock{};
}

}  // namespace platform
