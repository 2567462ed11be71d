#include "platform/store/DiskWriter.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/core/Log.h"
#include "platform/store/AtomicFile.h"

namespace platform {
namespace {

constexpr std::string_view kTag = "store";
// A pause hands over about ten jobs; only a loop that saves without pause comes near this.
constexpr size_t kMaxWaitingJobs = 256;

struct PendingFile {
    std::string bytes;
    uint64_t serial = 0;  // of the newest job for the file
};

struct Writer {
    std::mutex mutex;
    std::condition_variable wake;     // a job arrived, or the thread is asked to end
    std::condition_variable settled;  // a job finished (room in the queue, or all done)
    std::deque<std::function<void()>> jobs;
    bool running = false;  // a job is being run
    bool stopping = false;
    std::thread* thread = nullptr;
    std::map<std::string, PendingFile> files;
    uint64_t nextSerial = 0;
};

// Never destroyed: stores closed by static destructors at exit still wait on it.
Writer& State() {
    static auto* writer = new Writer;
    return *writer;
}

std::string FileKey(const std::filesystem::path& file) { return file.lexically_normal().string(); }

void RunJobs() {
    Writer& w = State();
    std::unique_lock lock(w.mutex);
    while (true) {
        w.wake.wait(lock, [&] { return w.stopping || !w.jobs.empty(); });
        if (w.jobs.empty()) return;  // stopping, and everything is done
        std::function<void()> job = std::move(w.jobs.front());
        w.jobs.pop_front();
        w.running = true;
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
        w.running = false;
        w.settled.notify_all();
    }
}

}  // namespace

void QueueWrite(std::function<void()> job) {
    Writer& w = State();
    std::unique_lock lock(w.mutex);
    w.settled.wait(lock, [&] { return w.jobs.size() < kMaxWaitingJobs; });
    w.jobs.push_back(std::move(job));
    if (!w.thread) {
        w.stopping = false;
        w.thread = new std::thread(RunJobs);
    }
    w.wake.notify_one();
}

void QueueFileReplace(const std::filesystem::path& file, std::string bytes) {
    Writer& w = State();
    std::string key = FileKey(file);
    uint64_t serial = 0;
    {
        std::lock_guard lock(w.mutex);
        serial = ++w.nextSerial;
        w.files[key] = PendingFile{bytes, serial};
    }
    QueueWrite([file, key, serial, bytes = std::move(bytes)] {
        std::string error;
        if (!ReplaceFileAtomically(file, bytes, &error)) {
            Logf(LogLevel::Error, kTag, "写文件失败 {}", error);
        }
        Writer& writer = State();
        std::lock_guard lock(writer.mutex);
        // A newer copy handed over meanwhile stays the one reads see.
        auto it = writer.files.find(key);
        if (it != writer.files.end() && it->second.serial == serial) writer.files.erase(it);
    });
}

void QueueWhenDurable(std::function<void()> done) { QueueWrite(std::move(done)); }

void HoldFileBytes(const std::filesystem::path& file, std::string bytes) {
    Writer& w = State();
    std::lock_guard lock(w.mutex);
    w.files[FileKey(file)] = PendingFile{std::move(bytes), ++w.nextSerial};
}

std::optional<std::string> PendingFileBytes(const std::filesystem::path& file) {
    Writer& w = State();
    std::lock_guard lock(w.mutex);
    auto it = w.files.find(FileKey(file));
    if (it == w.files.end()) return std::nullopt;
    return it->second.bytes;
}

void WaitForWrites() {
    Writer& w = State();
    std::unique_lock lock(w.mutex);
    if (w.thread && w.thread->get_id() == std::this_thread::get_id()) return;
    w.settled.wait(lock, [&] { return w.jobs.empty() && !w.running; });
}

void StopWriter() {
    Writer& w = State();
    std::thread* thread = nullptr;
    {
        std::lock_guard lock(w.mutex);
        if (!w.thread || w.thread->get_id() == std::this_thread::get_id()) return;
        w.stopping = true;
        thread = std::exchange(w.thread, nullptr);
    }
    w.wake.notify_one();
    thread->join();
    delete thread;
}

}  // namespace platform
