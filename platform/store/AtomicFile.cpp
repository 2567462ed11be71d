/*
 * Replaces a file so that a reader sees either the old content or the complete new one. The bytes
 * go to a temporary file, which is flushed to disk and closed before it is renamed over the
 * target; then the folder is synced. A failure before or at the rename removes the temporary file
 * and leaves the target as it was.
 */
#include "platform/store/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {
namespace {

void SetError(std::string* error, std::string_view what, const std::filesystem::path& file, int err) {
    if (error) *error = std::string(what) + " " + file.string() + ": " + std::strerror(err);
}

// One write may take only part of the data: if 4 of 10 bytes go out, the loop continues with the
// other 6. On failure errno is left for the caller's message.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The rename is only durable once the folder's entry is on the disk too.
void SyncFolder(const std::filesystem::path& file) {
    std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to sync the folder is not reported, since the rename has already happened.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool RenameOver(const std::filesystem::path& tempPath, const std::filesystem::path& target,
                std::string* error) {
    if (::rename(tempPath.c_str(), target.c_str()) != 0) {
        SetError(error, "cannot rename over", target, errno);
        ::unlink(tempPath.c_str());
        return false;
    }
    SyncFolder(target);
    return true;
}

}  // namespace

bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            if (error) *error = "cannot create " + file.parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    // Staying in the target's folder keeps both names on one file system, which rename requires.
    std::filesystem::path temp = file.string() + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot open", temp, errno);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok) SetError(error, "cannot write", temp, errno);
    if (ok && ::fsync(fd) != 0) {
        SetError(error, "cannot flush", temp, errno);
        ok = false;
    }
    // The descriptor is closed even after a failure, but testing ok second keeps the first error's
    // message.
    if (::close(fd) != 0 && ok) {
        SetError(error, "cannot close", temp, errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    return RenameOver(temp, file, error);
}

// Takes over the stream: it is closed on every path, so the caller must not use it again. The
// target's folder must already exist.
bool CommitTempFile(std::FILE* temp, const std::filesystem::path& tempPath,
                    const std::filesystem::path& target, std::string* error) {
    bool ok = temp != nullptr;
    if (!ok) SetError(error, "cannot write", tempPath, EBADF);
    // A write error earlier on the stream (a short file) is sticky: it must not be committed.
    if (ok && (std::fflush(temp) != 0 || std::ferror(temp) != 0 || ::fsync(fileno(temp)) != 0)) {
        SetError(error, "cannot flush", tempPath, errno);
        ok = false;
    }
    if (temp && std::fclose(temp) != 0 && ok) {
        SetError(error, "cannot close", tempPath, errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    return RenameOver(tempPath, target, error);
}

}  // namespace platform
