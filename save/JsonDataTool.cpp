#include "save/JsonDataTool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "frame/AppConstant.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace {

constexpr std::string_view kTag = "save";

std::string ErrnoText(std::string_view what, const std::string& file) {
    return fmt::format("{} {}: {}", what, file, std::strerror(errno));
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Temporary file, fsync, rename, then fsync of the folder so the rename itself survives a
// power loss. A crash at any point leaves either the old file or the new one.
bool ReplaceFile(const std::string& file, std::string_view text, std::string* error) {
    std::filesystem::path target(file);
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) {
        *error = "cannot create " + target.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::string temp = file + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = ErrnoText("cannot open", temp);
        return false;
    }
    bool ok = WriteAll(fd, text);
    if (!ok) *error = ErrnoText("cannot write", temp);
    if (ok && ::fsync(fd) != 0) {
        *error = ErrnoText("cannot flush", temp);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        *error = ErrnoText("cannot close", temp);
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        *error = ErrnoText("cannot rename over", file);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// Corrupt files can be large; the log keeps their start.
std::string_view Clip(std::string_view text) { return text.substr(0, 2048); }

}  // namespace

std::string JsonDataTool::josnDir() { return AppConstant::GetPersistentDataPath() + "/json"; }

bool JsonDataTool::WriteText(const std::string& _path, std::string_view text) {
    std::string error;
    bool written = ReplaceFile(_path, text, &error);
    if (!written) platform::Logf(platform::LogLevel::Error, kTag, "写文件失败 {}", error);
    if (platform::HasPrefs()) {
        platform::Prefs().SetString(_path, text);
    } else {
        platform::Logf(platform::LogLevel::Error, kTag, "no key-value store for the copy of {}", _path);
    }
    return written;
}

std::optional<std::string> JsonDataTool::Backup(const std::string& _path) {
    if (!platform::HasPrefs() || !platform::Prefs().HasKey(_path)) return std::nullopt;
    return platform::Prefs().GetString(_path);
}

bool JsonDataTool::FileExists(const std::string& _path) {
    std::error_code ec;
    return std::filesystem::exists(_path, ec);
}

std::optional<std::string> JsonDataTool::FileText(const std::string& _path) {
    std::optional<std::string> text = platform::ReadFileText(_path);
    if (!text) platform::Logf(platform::LogLevel::Error, kTag, "cannot read {}", _path);
    return text;
}

std::optional<std::string> JsonDataTool::ResourceText(const std::string& resourcePath) {
    std::optional<std::string> text = platform::ReadResourceText(resourcePath);
    if (!text) platform::Logf(platform::LogLevel::Error, kTag, "no resource {}", resourcePath);
    return text;
}

void JsonDataTool::LogParseFailure(std::string_view reason) {
    platform::Logf(platform::LogLevel::Warning, kTag, "parse failed: {}", reason);
}

void JsonDataTool::LogSerializeFailure(std::string_view reason) {
    platform::Logf(platform::LogLevel::Error, kTag, "serialising failed, old copy kept: {}", reason);
}

void JsonDataTool::LogBadText(std::string_view text) {
    platform::Logf(platform::LogLevel::Error, kTag, " 错误的字符串解析 :\n{}", Clip(text));
}

void JsonDataTool::LogBackupText(std::string_view text) {
    platform::Logf(platform::LogLevel::Info, kTag, "backup: {}", Clip(text));
}

void JsonDataTool::LogRestoredMissing(std::string_view _path) {
    platform::Logf(platform::LogLevel::Warning, kTag, "{} missing; restored from the backup", _path);
}
