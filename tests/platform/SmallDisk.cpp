/*
 * Mounts a size-limited tmpfs over a temporary folder and drives it with plain system calls, so
 * that code using the folder meets real disk errors. Fill and Free work together through one file
 * named "fill". The mount options are kept as a member because each remount passes them again.
 */
#include "tests/platform/SmallDisk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform_test {

SmallDisk::SmallDisk(size_t kilobytes) : options_("size=" + std::to_string(kilobytes) + "k") {
    mounted_ = ::mount("tmpfs", dir_.Path().c_str(), "tmpfs", 0, options_.c_str()) == 0;
    if (!mounted_) reason_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH lets the unmount succeed even while files are still open. It runs before dir_ is
    // destroyed, so the temporary folder is no longer a mount point by then.
    if (mounted_) ::umount2(dir_.Path().c_str(), MNT_DETACH);
}

// Needs a successful mount: without one the path is an ordinary folder, and the loop would fill
// the disk beneath it.
void SmallDisk::Fill() {
    int fd = ::open((Path() / "fill").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::vector<char> block(4096, 0);
    // Halving the block from 4096 down to 1 uses up the remainder that a larger block no longer
    // fits into. A short or failed write ends each size.
    for (size_t size = block.size(); size > 0; size /= 2) {
        while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    }
    ::close(fd);
}

void SmallDisk::Free() {
    std::error_code ec;
    std::filesystem::remove(Path() / "fill", ec);
}

void SmallDisk::SetReadOnly(bool readOnly) {
    // MS_REMOUNT changes the existing mount in place, so the files on it stay.
    unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    ::mount("tmpfs", Path().c_str(), "tmpfs", flags, options_.c_str());
}

// A folder that cannot be opened counts as 0, since the iterator then starts at its end.
int CountMovedAside(const std::filesystem::path& folder) {
    int count = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) ++count;
    }
    return count;
}

}  // namespace platform_test
