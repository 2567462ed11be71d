#pragma once
// The key-value store of strings and integers, kept in one SQLite file. Each write commits
// on its own, so a crash never leaves a half-written value.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace platform {

class KeyValueStore {
  public:
    // Opens (or creates) the store. A file that is not a readable database is logged, moved
    // aside as "<name>.corrupt-<unix time>" and replaced by a fresh store.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int64_t GetInt(std::string_view key, int64_t fallback = 0) const;
    bool HasKey(std::string_view key) const;
    bool SetString(std::string_view key, std::string_view value);
    bool SetInt(std::string_view key, int64_t value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    const std::filesystem::path& File() const { return file_; }

  private:
    KeyValueStore(sqlite3* db, std::filesystem::path file);
    std::optional<std::string> Read(std::string_view key) const;
    bool Write(std::string_view key, std::string_view value);

    sqlite3* db_;
    std::filesystem::path file_;
};

// The store of the running game ("prefs.sqlite" in the data folder), opened at start.
KeyValueStore& Prefs();
void SetPrefs(std::unique_ptr<KeyValueStore> store);
bool HasPrefs();

}  // namespace platform
