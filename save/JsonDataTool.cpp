#include "save/JsonDataTool.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "frame/AppConstant.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/store/DiskWriter.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Paths.h"
#include "save/SaveStep.h"

namespace {

constexpr std::string_view kTag = "save";

std::string CanonicalPath(const std::string& file) {
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(file, ec);
    return ec ? std::filesystem::path(file).lexically_normal().string() : canonical.string();
}

// Backups are keyed by the file's canonical path, so "dir/", "dir//", "dir/./" and a link to
// the folder all find the same copy.
std::string BackupKey(const std::string& file) { return CanonicalPath(file); }

// The file's path inside the data folder ("/json/userData.json"); none for a file outside it.
std::optional<std::string> InFolder(const std::string& canonical) {
    const std::filesystem::path& folder = platform::DataFolder();
    if (folder.empty()) return std::nullopt;
    std::filesystem::path relative = std::filesystem::path(canonical).lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    return "/" + relative.generic_string();
}

// Since the store lives in the data folder, a copy of this file keyed by another full path
// was written where the folder was before it was copied or moved: the newest of them.
std::optional<std::string> MovedKey(const std::string& canonical) {
    std::optional<std::string> tail = InFolder(canonical);
    if (!tail) return std::nullopt;
    for (const std::string& other : platform::Prefs().KeysEndingWith(*tail)) {
        if (other != canonical && std::filesystem::path(other).is_absolute()) return other;
    }
    return std::nullopt;
}

// A copy stored by an older build under another spelling of the same path, else one from
// where the folder was.
std::optional<std::string> BackupUnderOtherKey(const std::string& key) {
    std::string name = std::filesystem::path(key).filename().string();
    if (name.empty()) return std::nullopt;
    for (const std::string& other : platform::Prefs().KeysEndingWith(name)) {
        if (other != key && BackupKey(other) == key) {
            platform::Logf(platform::LogLevel::Info, kTag, "backup of {} found under {}", key, other);
            return platform::Prefs().GetString(other);
        }
    }
    if (std::optional<std::string> moved = MovedKey(key)) {
        platform::Logf(platform::LogLevel::Info, kTag,
                       "backup of {} found under {}, where the data folder was", key, *moved);
        return platform::Prefs().GetString(*moved);
    }
    return std::nullopt;
}

// File writes of an open step wait until its transaction is handed over.
std::vector<std::pair<std::string, std::string>>& StepFiles() {
    static std::vector<std::pair<std::string, std::string>> files;
    return files;
}

// Corrupt files can be large; the log keeps their start.
std::string_view Clip(std::string_view text) { return text.substr(0, 2048); }

}  // namespace

std::string JsonDataTool::josnDir() { return AppConstant::GetPersistentDataPath() + "/json"; }

bool JsonDataTool::WriteText(const std::string& _path, std::string_view text) {
    // The copy in the store first: it is what the boot trusts, so a kill between the two
    // leaves a file that the boot brings up to the copy, never a copy behind the file.
    if (platform::HasPrefs()) {
        platform::Prefs().SetString(BackupKey(_path), text);
    } else {
        platform::Logf(platform::LogLevel::Error, kTag, "no key-value store for the copy of {}", _path);
    }
    if (SaveStep::IsOpen()) {
        // Reads see the bytes at once; the disk gets them behind the step's transaction.
        StepFiles().emplace_back(_path, std::string(text));
        platform::HoldFileBytes(_path, std::string(text));
        return true;
    }
    // The writer thread makes it durable (and logs a failure); reads see it at once.
    platform::QueueFileReplace(_path, std::string(text));
    return true;
}

void JsonDataTool::FlushStepFiles() {
    for (auto& [file, text] : std::exchange(StepFiles(), {}))
        platform::QueueFileReplace(file, std::move(text));
}

std::optional<std::string> JsonDataTool::Backup(const std::string& _path) {
    if (!platform::HasPrefs()) return std::nullopt;
    std::string key = BackupKey(_path);
    if (platform::Prefs().HasKey(key)) return platform::Prefs().GetString(key);
    return BackupUnderOtherKey(key);
}

void JsonDataTool::Reconcile(const std::string& _path) {
    if (!platform::HasPrefs() || platform::Prefs().IsReadOnly()) return;
    const std::string key = BackupKey(_path);
    // Backups follow a moved or copied folder: the newest copy, kept where the folder was,
    // moves to the folder's path now, and the old keys go (they would only fall behind).
    if (std::optional<std::string> moved = MovedKey(key)) {
        std::vector<std::string> keys = platform::Prefs().KeysEndingWith(*InFolder(key));
        if (keys.front() != key) {
            platform::Logf(platform::LogLevel::Warning, kTag,
                           "the data folder was moved: the backup of {} follows it from {}", key,
                           keys.front());
            platform::Prefs().SetString(key, platform::Prefs().GetString(keys.front()));
        }
        for (const std::string& other : keys) {
            if (other != key && std::filesystem::path(other).is_absolute())
                platform::Prefs().DeleteKey(other);
        }
    }
    std::optional<std::string> backup = Backup(_path);
    if (!backup) return;
    nlohmann::json root = nlohmann::json::parse(*backup, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return;
    std::optional<std::string> text = FileExists(_path) ? FileText(_path) : std::nullopt;
    if (text == backup) return;
    platform::Logf(platform::LogLevel::Warning, kTag,
                   "{} is behind its copy in the store (a write cut short); brought up to it", _path);
    WriteText(_path, *backup);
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
