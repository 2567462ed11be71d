#include <emscripten.h>

#include <cstdint>
#include <deque>
#include <map>
#include <utility>

#include "platform/core/FrameHooks.h"
#include "platform/core/Log.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/DiskWriter.h"

// A page without threads: a job handed over runs at once on the main thread, after the jobs
// before it. The page's files are in memory, so a write costs no wait; once the jobs are done
// the page hands the data folder to IndexedDB (saves-pre.js). A write is durable only when
// IndexedDB has committed it: each request for a sync gets a ticket, and the page says which
// tickets its committed transactions cover.
namespace platform {
namespace {

// clang-format off
EM_JS(double, cadence_sync_saves, (), {
    return Module['cadenceSyncSaves'] ? Module['cadenceSyncSaves']() : 0;
});
// Without the page's saves (a page of another shape) nothing will ever be committed: every
// ticket counts as durable rather than holding confirmations forever.
EM_JS(double, cadence_saves_durable, (), {
    return Module['cadenceSavesDurable'] ? Module['cadenceSavesDurable']() : Infinity;
});
// clang-format on

constexpr std::string_view kTag = "store";
// Before the save step's confirmations (order -200), so a step committed by then shows in
// the same frame.
constexpr int kDurableHookOrder = -300;

struct PendingFile {
    std::string bytes;
    uint64_t serial = 0;
};

struct WaitingForDisk {
    double ticket = 0;
    std::function<void()> done;
};

struct Writer {
    std::deque<std::function<void()>> jobs;
    bool draining = false;
    std::map<std::string, PendingFile> files;
    uint64_t nextSerial = 0;
    std::deque<WaitingForDisk> waiting;
    int hook = -1;
};

Writer& State() {
    static auto* writer = new Writer;
    return *writer;
}

std::string FileKey(const std::filesystem::path& file) { return file.lexically_normal().string(); }

void RunDurable() {
    Writer& w = State();
    const double durable = cadence_saves_durable();
    // Tickets rise in the order handed out, and the page commits them in that order.
    while (!w.waiting.empty() && w.waiting.front().ticket <= durable) {
        std::function<void()> done = std::move(w.waiting.front().done);
        w.waiting.pop_front();
        if (done) done();
    }
    if (w.waiting.empty() && w.hook >= 0) {
        RemoveFrameHook(w.hook);
        w.hook = -1;
    }
}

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

void QueueWhenDurable(std::function<void()> done) {
    Writer& w = State();
    // Every job handed over before this one has run (they run at once), so the sync asked
    // for now covers their writes.
    w.waiting.push_back(WaitingForDisk{cadence_sync_saves(), std::move(done)});
    if (w.hook < 0) w.hook = AddFrameHook(FramePhase::Background, RunDurable, kDurableHookOrder);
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

// Every job has run by the time it was handed over; IndexedDB's commit cannot be waited for
// without blocking the page, so what waits on it goes through QueueWhenDurable.
void WaitForWrites() {}

void StopWriter() {}

}  // namespace platform
