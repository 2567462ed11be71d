#include <emscripten.h>

#include <cstdint>
#include <deque>
#include <map>
#include <utility>

#include "platform/core/Log.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/DiskWriter.h"

// A page without threads: a job handed over runs at once on the main thread, after the jobs
// before it. The page's files are in memory, so a write costs no wait for a disk; once the
// jobs are done the page hands the data folder to IndexedDB (saves-pre.js).
namespace platform {
namespace {

// clang-format off
EM_JS(void, cadence_sync_saves, (), {
    if (Module['cadenceSyncSaves']) Module['cadenceSyncSaves']();
});
// clang-format on

constexpr std::string_view kTag = "store";

struct PendingFile {
    std::string bytes;
    uint64_t serial = 0;
};

struct Writer {
    std::deque<std::function<void()>> jobs;
    bool draining = false;
    std::map<std::string, PendingFile> files;
    uint64_t nextSerial = 0;
};

Writer& State() {
    static auto* writer = new Writer;
    return *writer;
}

std::string FileKey(const std::filesystem::path& file) { return file.lexically_normal().string(); }

}  // namespace

void QueueWrite(std::function<void()> job) {
    Writer& w = State();
    w.jobs.push_back(std::move(job));
    // A job that hands over another runs it after itself, as the thread would.
    if (w.draining) return;
    w.draining = true;
    while (!w.jobs.empty()) {
        std::function<void()> next = std::move(w.jobs.front());
        w.jobs.pop_front();
        next();
    }
    w.draining = false;
    cadence_sync_saves();
}

void QueueFileReplace(const std::filesystem::path& file, std::string bytes) {
    Writer& w = State();
    std::string key = FileKey(file);
    const uint64_t serial = ++w.nextSerial;
    w.files[key] = PendingFile{bytes, serial};
    QueueWrite([file, key, serial, bytes = std::move(bytes)] {
        std::string error;
        if (!ReplaceFileAtomically(file, bytes, &error)) {
            Logf(LogLevel::Error, kTag, "写文件失败 {}", error);
        }
        Writer& writer = State();
        auto it = writer.files.find(key);
        if (it != writer.files.end() && it->second.serial == serial) writer.files.erase(it);
    });
}

void HoldFileBytes(const std::filesystem::path& file, std::string bytes) {
    Writer& w = State();
    w.files[FileKey(file)] = PendingFile{std::move(bytes), ++w.nextSerial};
}

std::optional<std::string> PendingFileBytes(const std::filesystem::path& file) {
    Writer& w = State();
    auto it = w.files.find(FileKey(file));
    if (it == w.files.end()) return std::nullopt;
    return it->second.bytes;
}

void WaitForWrites() {}

void StopWriter() {}

}  // namespace platform
