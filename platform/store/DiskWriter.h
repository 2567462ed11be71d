#pragma once
// The writer thread: saves and store commits wait for the disk (fsync) for milliseconds, so
// the frame thread only hands their bytes over and one background thread makes them durable,
// one at a time, in the order they were handed over.
//
// Reads in this process see a write at once: a file still waiting is served from the queue
// (PendingFileBytes), and the store keeps its own pending values.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// Runs `job` on the writer thread after every job handed over before it. Blocks only while
// far more jobs wait than a game ever queues (a runaway loop must not eat the memory).
void QueueWrite(std::function<void()> job);

// Replaces `file` with `bytes` crash-safely on the writer thread; a failure is logged there.
void QueueFileReplace(const std::filesystem::path& file, std::string bytes);

// Makes reads in this process see `bytes` for `file` at once, before the replace that will
// write them is handed over (a save step's file waits for the step's transaction).
void HoldFileBytes(const std::filesystem::path& file, std::string bytes);

// The newest bytes handed over for `file` and not yet on the disk; none when nothing waits.
std::optional<std::string> PendingFileBytes(const std::filesystem::path& file);

// Runs `done` once every write handed over before it is durable: on the writer thread after
// those jobs, where their fsyncs make them so; in a browser, once IndexedDB has committed the
// data folder as it was after them (from a frame hook, a frame or a few later).
void QueueWhenDurable(std::function<void()> done);

// Blocks until every job handed over so far has run, so its bytes are durable.
void WaitForWrites();

// Waits, then ends the writer thread; the next job starts a new one. A process must stop it
// before fork(), since the child would not have the thread.
void StopWriter();

}  // namespace platform
