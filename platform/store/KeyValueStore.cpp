#include "platform/store/KeyValueStore.h"

#include <sqlite3.h>

#include <charconv>
#include <stdexcept>
#include <system_error>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr std::string_view kTag = "store";

bool Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        Logf(LogLevel::Error, kTag, "sqlite: {} ({})", message ? message : "?", sql);
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Opens the file and proves it is a healthy database with our table.
sqlite3* TryOpen(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* check = nullptr;
    bool healthy = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                   sqlite3_step(check) == SQLITE_ROW &&
                   std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    // WAL with full sync: a crash or power loss keeps either the old or the new value.
    healthy = healthy && Exec(db, "PRAGMA journal_mode=WAL") && Exec(db, "PRAGMA synchronous=FULL") &&
              Exec(db,
                   "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT "
                   "NULL)");
    if (!healthy) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

void MoveAside(const std::filesystem::path& file) {
    std::error_code ec;
    std::string suffix = ".corrupt-" + std::to_string(UnixNowSeconds());
    std::filesystem::rename(file, file.string() + suffix, ec);
    for (const char* extra : {"-wal", "-shm"}) {
        std::filesystem::path side = file.string() + extra;
        if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, side.string() + suffix, ec);
    }
}

std::unique_ptr<KeyValueStore>& Global() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file) {
    sqlite3* db = TryOpen(file);
    if (!db) {
        Logf(LogLevel::Error, kTag, "key-value store {} is unreadable; moved aside, starting fresh",
             file.string());
        MoveAside(file);
        db = TryOpen(file);
        if (!db) {
            Logf(LogLevel::Error, kTag, "cannot create the key-value store {}", file.string());
            return nullptr;
        }
    }
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(db, file));
}

KeyValueStore::KeyValueStore(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

KeyValueStore::~KeyValueStore() { sqlite3_close(db_); }

std::optional<std::string> KeyValueStore::Read(std::string_view key) const {
    sqlite3_stmt* stmt = nullptr;
    std::optional<std::string> result;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            int size = sqlite3_column_bytes(stmt, 0);
            result.emplace(text ? text : "", static_cast<size_t>(size));
        }
    }
    sqlite3_finalize(stmt);
    return result;
}

bool KeyValueStore::Write(std::string_view key, std::string_view value) {
    sqlite3_stmt* stmt = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)", -1, &stmt,
                                 nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(stmt) == SQLITE_DONE;
    }
    if (!ok) Logf(LogLevel::Error, kTag, "write of key {} failed: {}", key, sqlite3_errmsg(db_));
    sqlite3_finalize(stmt);
    return ok;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    auto value = Read(key);
    return value ? *value : std::string(fallback);
}

int64_t KeyValueStore::GetInt(std::string_view key, int64_t fallback) const {
    auto value = Read(key);
    if (!value) return fallback;
    const std::string& text = *value;
    const char* last = text.data() + text.size();
    int64_t parsed = 0;
    auto [end, ec] = std::from_chars(text.data(), last, parsed);
    return ec == std::errc{} && end == last ? parsed : fallback;
}

bool KeyValueStore::HasKey(std::string_view key) const { return Read(key).has_value(); }

bool KeyValueStore::SetString(std::string_view key, std::string_view value) { return Write(key, value); }

bool KeyValueStore::SetInt(std::string_view key, int64_t value) { return Write(key, std::to_string(value)); }

bool KeyValueStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* stmt = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(stmt) == SQLITE_DONE;
    }
    sqlite3_finalize(stmt);
    return ok;
}

bool KeyValueStore::DeleteAll() { return Exec(db_, "DELETE FROM kv"); }

KeyValueStore& Prefs() {
    if (!Global()) throw std::logic_error("the key-value store is not open");
    return *Global();
}

void SetPrefs(std::unique_ptr<KeyValueStore> store) { Global() = std::move(store); }

bool HasPrefs() { return Global() != nullptr; }

}  // namespace platform
