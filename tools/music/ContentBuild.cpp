/*
 * Turns score texts into finished audio and chart files and publishes them through a
 * content-addressed cache. BuildContent reads the scores and hashes them with the tool version and
 * sound font; a finished cache entry under that hash is just copied out. Otherwise worker threads
 * run RenderScoreText on the scores and write into a private work folder, which gets its
 * completion mark last and is then renamed to the entry. Two mark files carry the state between
 * runs: one says a cache entry is whole, the other says which entry the generated folder holds.
 */
#include "tools/music/ContentBuild.h"

#include <openssl/evp.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "tools/music/ChartJson.h"
#include "tools/music/Loudness.h"
#include "tools/music/Mp3Decoder.h"
#include "tools/music/Mp3Encoder.h"
#include "tools/music/Render.h"
#include "tools/music/Score.h"
#include "tools/music/Timeline.h"
#include "tools/music/WavFile.h"

#ifndef CADENCE_MUSIC_SOURCE_HASH
// With this fallback the hash no longer follows changes to the tool's source, so only kToolVersion
// can then separate old output from new.
#define CADENCE_MUSIC_SOURCE_HASH "unknown"
#endif

namespace music {
namespace fs = std::filesystem;
namespace {

// Raise when the output changes for the same scores in a way the source hash cannot see.
constexpr const char* kToolVersion = "cadence-music 1";
// Sits inside a cache entry and is written after all its files; an entry without it is not used.
constexpr const char* kCompleteMark = ".complete";
// Sits in the generated folder and holds the hash of the entry copied there.
constexpr const char* kHeldMark = ".content_songs_hash";

// Binary mode keeps the bytes as they are on disk. When the file cannot be opened, `text` is left
// untouched.
bool ReadText(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Writes to a sibling `.tmp` file and renames it over the target, so a reader sees the old file or
// the new one, not a half-written one. Missing parent folders are created first.
bool WriteBytes(const fs::path& path, const std::vector<unsigned char>& bytes) {
    fs::create_directories(path.parent_path());
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    // The stream's scope has ended by now, so the file is closed and its buffer flushed before it
    // takes the final name.
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

// Copies a finished cache entry into the generated folder. The folder remembers which entry
// it holds, so an unchanged build copies nothing and a changed one copies everything.
bool CopyEntry(const fs::path& entry, const fs::path& gen, std::string& error) {
    const fs::path mark = gen / kHeldMark;
    // Entry folders are named by their hash, so the last path component is the value to compare
    // and store.
    const std::string hash = entry.filename().string();
    std::string held;
    if (ReadText(mark, held) && held == hash) return true;
    // Until the copy is complete the folder holds no entry, not the old one half replaced.
    std::error_code ec;
    fs::remove(mark, ec);
    for (const auto& f : fs::recursive_directory_iterator(entry)) {
        // The completion mark describes the cache entry, not the content, so it stays behind.
        if (!f.is_regular_file() || f.path().filename() == kCompleteMark) continue;
        fs::path target = gen / fs::relative(f.path(), entry);
        fs::create_directories(target.parent_path());
        fs::copy_file(f.path(), target, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy " + f.path().string() + ": " + ec.message();
            return false;
        }
    }
    // Written last: a copy that stops earlier leaves no mark, and the next build copies everything
    // again.
    if (!WriteBytes(mark, std::vector<unsigned char>(hash.begin(), hash.end()))) {
        error = "cannot write " + mark.string();
        return false;
    }
    return true;
}

// A render that died (a crash, a killed build) leaves its work folder `<hash>.tmp<pid>`
// behind, hundreds of megabytes that no later build would finish or reuse. Folders of
// processes that are gone are removed; one whose process still runs is another build's.
void RemoveAbandonedWork(const fs::path& root) {
    // With an error code a root that does not exist yet gives an empty loop instead of an
    // exception.
    std::error_code ec;
    // Paths are collected first and deleted afterwards, so the folder is not changed while it is
    // being iterated.
    std::vector<fs::path> abandoned;
    for (const auto& f : fs::directory_iterator(root, ec)) {
        const std::string name = f.path().filename().string();
        const size_t mark = name.rfind(".tmp");
        if (!f.is_directory() || mark == std::string::npos || mark + 4 == name.size()) continue;
        // For `ab.tmp123` the mark is at 2, so the digits start at 6 and give `123`.
        const std::string digits = name.substr(mark + 4);
        // Nine digits at most keep the number within the range of stol and a 32-bit pid.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
        const auto pid = static_cast<pid_t>(std::stol(digits));
        // Signal 0 delivers nothing and only checks that the process exists. Only ESRCH proves it
        // is gone; EPERM, for instance, means it runs under another user, so its folder is kept.
        if (pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
        abandoned.push_back(f.path());
    }
    for (const auto& path : abandoned) {
        fs::remove_all(path, ec);
        if (!ec) std::printf("content: removed the unfinished render %s\n", path.filename().string().c_str());
    }
}

// Cores this process may run on (a build limited to two cores gets two workers).
int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of one.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

// Each stage sets `error` when it fails, and `files` gains nothing until the audio is finished, so
// a false return leaves it unchanged.
bool RenderScoreText(const std::string& text, const std::string& soundFont, OutputFiles& files,
                     std::string& summary, std::string& error) {
    Score score;
    Timeline timeline;
    if (!ParseScore(text, score, error)) return false;
    if (!BuildTimeline(score, timeline, error)) return false;
    // A block must sound exactly on its time: its note has to start on a synth block.
    for (const auto& b : timeline.blocks) {
        const double at = UnitsToSamples(score, static_cast<double>(b.start));
        // With blocks of 64 samples, 6400 is exactly 100 blocks and passes, while 6410 rounds back
        // to 6400, is 10 samples off and is rejected. The small tolerance absorbs floating-point
        // error.
        if (std::fabs(at - std::round(at / kSynthBlock) * kSynthBlock) > 1e-6) {
            error = "block at unit " + std::to_string(b.start) +
                    " falls between synth blocks; choose a tempo whose sixteenth is a multiple "
                    "of 64 samples";
            return false;
        }
    }
    std::vector<float> mix;
    if (!RenderMix(score, timeline, soundFont, mix, error)) return false;
    std::vector<int16_t> pcm;
    MasterReport master;
    MasterTrim trim;
    MixMaster mastering(score, mix);
    // Sounds are stored as WAV, so there is no encoder loss to correct and one mastering pass is
    // enough.
    if (score.output == OutputKind::Sound) {
        if (!mastering.Master(trim, pcm, master, error)) return false;
        files[score.audioPath] = WavBytes(pcm);
    } else {
        // The encoder's lowpass takes a little loudness (about 0.45 LU) and its ringing adds a
        // little peak: master, listen to the decoded MP3, and master again with what it showed.
        trim.loudnessDb = 0.45;
        std::vector<unsigned char> mp3;
        for (int round = 0; round < 6; ++round) {
            if (!mastering.Master(trim, pcm, master, error)) return false;
            if (!EncodeMp3(pcm, mp3, error)) return false;
            std::vector<float> heard;
            LoudnessFigures figures;
            if (!DecodeMp3Bytes(mp3, heard, error) || !MeasureLoudness(heard, false, true, figures, error))
                return false;
            // The summary should report what a listener hears, so the decoded figures replace
            // those from mastering.
            master.lufs = figures.lufs;
            master.truePeakDb = figures.truePeakDb;
            const double missing = TargetLoudness(score) - figures.lufs;
            const double over = figures.truePeakDb - kMaxHeardPeakDb;
            // Leaves before the trim changes, so the accepted MP3 matches the trim it was made
            // with. If no round qualifies, the sixth encoding is kept.
            if (std::fabs(missing) < 0.1 && over <= 0) break;
            // A target of -14 heard as -14.3 gives 0.3 missing, so the trim goes from 0.45 to
            // 0.75. Corrections add up over the rounds.
            trim.loudnessDb += missing;
            // A peak 0.2 dB too high lowers the ceiling by 0.25; the extra 0.05 helps the next
            // round land under the limit.
            if (over > 0) trim.ceilingDb -= over + 0.05;
        }
        files[score.audioPath] = std::move(mp3);
    }
    const size_t frames = pcm.size() / 2;  // interleaved stereo
    const double seconds = static_cast<double>(frames) / kSampleRate;
    if (!score.chartPath.empty()) {
        std::string json = ChartJson(score, timeline);
        files[score.chartPath].assign(json.begin(), json.end());
    }
    // 125.5 seconds gives 2 minutes and a rest of 5.5, printed as 2:05.500.
    const int minutes = static_cast<int>(seconds) / 60;
    char line[256];
    std::snprintf(line, sizeof line,
                  "%-6d %-18s bpm %9.4f  %d:%06.3f  %4zu blocks  %6.1f LUFS %5.1f dBTP gain %+5.1f dB "
                  "limit %4.1f dB  repeated bars %3.0f%%",
                  score.id, score.title.c_str(), score.bpm, minutes, seconds - 60 * minutes,
                  timeline.blocks.size(), master.lufs, master.truePeakDb, master.gainDb, master.limitDb,
                  100.0 * master.repeatedBars);
    summary = line;
    return true;
}

std::string ContentHash(const std::vector<std::pair<std::string, std::string>>& scores,
                        const std::string& soundFont) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
    // The zero byte ends each string, so "ab" then "c" hashes differently from "a" then "bc".
    auto add = [&](const std::string& s) {
        EVP_DigestUpdate(ctx, s.data(), s.size());
        EVP_DigestUpdate(ctx, "\0", 1);
    };
    add(kToolVersion);
    add(CADENCE_MUSIC_SOURCE_HASH);
    std::error_code ec;
    // The font counts by file name and size, without its folder, so moving it elsewhere keeps the
    // cache valid.
    add(fs::path(soundFont).filename().string());
    add(std::to_string(fs::file_size(soundFont, ec)));
    for (const auto& [name, text] : scores) {
        add(name);
        add(text);
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(ctx, digest, &size);
    EVP_MD_CTX_free(ctx);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        // High four bits first: byte 0x3f becomes "3f", and the 32 bytes of SHA-256 become 64
        // characters.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

fs::path DefaultCacheRoot() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // Only an absolute path is accepted; an empty or relative value is treated like an unset one.
    if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / "cadence" / "content";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return fs::path(home) / ".cache" / "cadence" / "content";
    return fs::temp_directory_path() / "cadence-cache" / "content";
}

bool ReadScores(const fs::path& folder, std::vector<std::pair<std::string, std::string>>& scores,
                std::string& error) {
    scores.clear();
    std::error_code ec;
    for (const auto& f : fs::recursive_directory_iterator(folder, ec)) {
        if (!f.is_regular_file() || f.path().extension() != ".score") continue;
        std::string text;
        if (!ReadText(f.path(), text)) {
            error = "cannot read " + f.path().string();
            return false;
        }
        scores.emplace_back(fs::relative(f.path(), folder).generic_string(), text);
    }
    // A folder that cannot be opened ends the loop at once with `ec` set, so it is reported like
    // an empty one.
    if (ec || scores.empty()) {
        error = "no scores in " + folder.string();
        return false;
    }
    // Directory iteration has no fixed order, and ContentHash depends on the order it is given.
    std::sort(scores.begin(), scores.end());
    return true;
}

// Relies on CopyEntry removing the mark before it copies and writing it back at the end.
std::string GeneratedHash(const fs::path& gen) {
    std::string held;
    return ReadText(gen / kHeldMark, held) ? held : std::string();
}

// Returns true only once the generated folder holds the content for the current scores.
bool BuildContent(const ContentOptions& options, std::string& error) {
    std::vector<std::pair<std::string, std::string>> scores;
    if (!ReadScores(options.scores, scores, error)) return false;
    std::error_code ec;
    const std::string hash = ContentHash(scores, options.soundFont);
    const fs::path root = options.cache.empty() ? DefaultCacheRoot() : options.cache;
    const fs::path entry = root / hash;
    // Tests the mark rather than the folder, since only the mark shows that the entry is whole.
    if (fs::exists(entry / kCompleteMark)) {
        std::printf("content: cached %s\n", hash.substr(0, 16).c_str());
        return CopyEntry(entry, options.gen, error);
    }

    RemoveAbandonedWork(root);
    // The pid lets two builds of the same hash render side by side, and RemoveAbandonedWork reads
    // it back from this name.
    fs::path work = root / (hash + ".tmp" + std::to_string(getpid()));
    // Clears what an earlier process with the same pid may have left, which RemoveAbandonedWork
    // skips as belonging to a live process.
    fs::remove_all(work, ec);
    fs::create_directories(work, ec);
    if (ec) {
        error = "cannot create " + work.string();
        return false;
    }
    int jobs = options.jobs > 0 ? options.jobs : UsableCores();
    // More workers than scores would sit idle: 8 cores and 5 scores give 5. ReadScores rejects an
    // empty list, so at least one remains.
    jobs = std::min<int>(jobs, static_cast<int>(scores.size()));
    // Longest work first keeps the last worker from finishing alone.
    std::vector<size_t> order(scores.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The length of the text stands in for the render time; scores of equal length stay in path
    // order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return scores[a].second.size() > scores[b].second.size(); });
    std::atomic<size_t> next{0};
    std::mutex lock;
    std::vector<std::string> summaries(scores.size());
    std::string failure;
    auto worker = [&] {
        for (;;) {
            // The atomic increment hands each position to exactly one worker, so taking work needs
            // no lock.
            size_t k = next.fetch_add(1);
            if (k >= order.size()) return;
            const auto& [name, text] = scores[order[k]];
            OutputFiles files;
            std::string summary, why;
            bool ok = RenderScoreText(text, options.soundFont, files, summary, why);
            for (const auto& [path, bytes] : files) {
                // After a failed render or write, `ok` stays false and the remaining files are
                // skipped.
                ok = ok && WriteBytes(work / path, bytes);
            }
            std::lock_guard<std::mutex> guard(lock);
            // Keeps the failure that was recorded first. Other workers carry on with the remaining
            // scores. An empty `why` means the render succeeded and a write did not.
            if (!ok && failure.empty()) failure = name + ": " + (why.empty() ? "write failed" : why);
            // Stored at the score's own index, so the lines print in path order whichever worker
            // finishes first.
            summaries[order[k]] = summary;
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(jobs));
    for (int i = 0; i < jobs; ++i) threads.emplace_back(worker);
    // After the joins no worker is left, so `failure` and `summaries` can be read without the
    // lock.
    for (auto& t : threads) t.join();
    if (!failure.empty()) {
        fs::remove_all(work, ec);
        error = failure;
        return false;
    }
    for (const auto& s : summaries) {
        if (!s.empty()) std::printf("content: %s\n", s.c_str());
    }
    // Must come after every output file and before the rename, so the entry appears under its
    // final name already marked.
    if (!WriteBytes(work / kCompleteMark, {})) {
        error = "cannot finish the cache entry";
        return false;
    }
    // Work folder and entry share the same root, so this is a rename within one folder, not a
    // copy. It fails when a filled entry already exists.
    fs::rename(work, entry, ec);
    if (ec) {
        // Another build finished the same entry first; its files are the same.
        fs::remove_all(work, ec);
        if (!fs::exists(entry / kCompleteMark)) {
            error = "cannot store the cache entry " + entry.string();
            return false;
        }
    }
    std::printf("content: rendered %zu scores into %s\n", scores.size(), entry.string().c_str());
    return CopyEntry(entry, options.gen, error);
}

}  // namespace music
