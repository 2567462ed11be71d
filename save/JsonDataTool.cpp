/*
 * Moves save text between files, a queue of pending writes and a backup in the key-value store,
 * for the JSON templates in the header. A write queues the file and then stores the backup under
 * its canonical path. File reads look at the queue first, because the disk may still hold the
 * older text or no file at all. Backup() tries the canonical key and scans other spellings only
 * when that key is absent.
 */
#include "save/JsonDataTool.h"

#include <filesystem>
#include <system_error>

#include "frame/AppConstant.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/store/DiskWriter.h"
#include "platform/store/KeyValueStore.h"

namespace {

constexpr std::string_view kTag = "save";

// Backups are keyed by the file's canonical path, so "dir/", "dir//", "dir/./" and a link to
// the folder all find the same copy.
std::string BackupKey(const std::string& file) {
    // The weak form accepts a path whose tail does not exist yet, as before the first write; on an
    // error the path is only normalised as text, without following links.
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(file, ec);
    return ec ? std::filesystem::path(file).lexically_normal().string() : canonical.string();
}

// A copy stored by an older build under another spelling of the same path.
std::optional<std::string> BackupUnderOtherSpelling(const std::string& key) {
    std::string name = std::filesystem::path(key).filename().string();
    // Every key ends with an empty text, so an empty name would match the whole store.
    if (name.empty()) return std::nullopt;
    for (const std::string& other : platform::Prefs().KeysEndingWith(name)) {
        // Sharing a file name is not enough, since another folder can hold the same name; the key
        // must also resolve to the same canonical path.
        if (other != key && BackupKey(other) == key) {
            platform::Logf(platform::LogLevel::Info, kTag, "backup of {} found under {}", key, other);
            return platform::Prefs().GetString(other);
        }
    }
    return std::nullopt;
}

// Corrupt files can be large; the log keeps their start.
std::string_view Clip(std::string_view text) { return text.substr(0, 2048); }

}  // namespace

std::string JsonDataTool::josnDir() { return AppConstant::GetPersistentDataPath() + "/json"; }

bool JsonDataTool::WriteText(const std::string& _path, std::string_view text) {
    // The writer thread makes it durable (and logs a failure); reads see it at once.
    platform::QueueFileReplace(_path, std::string(text));
    // The file is already queued here, so without a store the save still goes ahead, only without
    // a backup.
    if (platform::HasPrefs()) {
        platform::Prefs().SetString(BackupKey(_path), text);
    } else {
        platform::Logf(platform::LogLevel::Error, kTag, "no key-value store for the copy of {}", _path);
    }
    return true;
}

std::optional<std::string> JsonDataTool::Backup(const std::string& _path) {
    if (!platform::HasPrefs()) return std::nullopt;
    std::string key = BackupKey(_path);
    if (platform::Prefs().HasKey(key)) return platform::Prefs().GetString(key);
    return BackupUnderOtherSpelling(key);
}

bool JsonDataTool::FileExists(const std::string& _path) {
    if (platform::PendingFileBytes(_path)) return true;
    std::error_code ec;
    // The error_code overload doesn't throw; a path that can't be checked counts as missing, which
    // sends ReadJson to the backup.
    return std::filesystem::exists(_path, ec);
}

std::optional<std::string> JsonDataTool::FileText(const std::string& _path) {
    if (std::optional<std::string> pending = platform::PendingFileBytes(_path)) return pending;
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
    // The text is empty when FromBackup is called for a file or resource that could not be read.
    platform::Logf(platform::LogLevel::Error, kTag, " 错误的字符串解析 :\n{}", Clip(text));
}

void JsonDataTool::LogBackupText(std::string_view text) {
    platform::Logf(platform::LogLevel::Info, kTag, "backup: {}", Clip(text));
}

void JsonDataTool::LogRestoredMissing(std::string_view _path) {
    platform::Logf(platform::LogLevel::Warning, kTag, "{} missing; restored from the backup", _path);
}
