/*
 * Keeps streamed songs behind integer handles and takes each from a background open to a playing
 * mixer voice. LoadMusic queues the open on a shared worker; PollMusicLoads, run as a frame hook,
 * later gives an opened song its voice and clock, or drops a failed one, and calls the matching
 * callback. Until then playback calls do nothing and queries return zero, but volume is remembered
 * and release works. The table has no lock, so these functions belong on the thread that runs the
 * frame hooks.
 */
#include "platform/audio/MusicPlayer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioStream.h"
#include "platform/audio/AudioWorkers.h"
#include "platform/audio/SongClock.h"
#include "platform/core/FrameHooks.h"
#include "platform/core/Log.h"
#include "platform/store/Paths.h"

namespace platform {
namespace {

struct Song {
    std::filesystem::path file;
    std::shared_ptr<AudioStream> stream;
    std::string refused;  // set when the path was refused
    // Stays 0 until PollMusicLoads has set the song up, which is how the rest of the code tells a
    // loaded song from a pending one.
    VoiceId voice = 0;
    std::unique_ptr<SongClock> clock;
    OffsetClock* offset = nullptr;  // inside `clock`
    float left = 1.0f;
    float right = 1.0f;
    MusicReady ready;
    MusicFailed failed;
};

struct Songs {
    std::map<int, Song> byHandle;
    int next = 1;
    int hook = -1;
    int offsetMs = 0;
};

Songs& All() {
    static Songs songs;
    return songs;
}

// Null for an unknown handle and equally for a song still opening, so callers need only one check
// before they use voice, stream and clock.
Song* Loaded(int handle) {
    auto& songs = All().byHandle;
    auto it = songs.find(handle);
    return it != songs.end() && it->second.voice != 0 ? &it->second : nullptr;
}

// Only plain relative paths inside the folder are accepted.
bool SafeRelative(const std::string& path) {
    if (path.empty()) return false;
    std::filesystem::path p(path);
    if (p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

// Needs the voice and the opened stream to be in place already. Each clock owns the one it wraps,
// so the raw pointer kept in the song stays valid exactly as long as the whole chain does.
std::unique_ptr<SongClock> MakeClock(Song& song) {
    auto voice =
        std::make_unique<VoiceClock>(AudioMixer(), song.voice, song.stream->Rate(), HeardDeviceFrame);
    auto offset = std::make_unique<OffsetClock>(std::move(voice), -All().offsetMs);
    song.offset = offset.get();
    return std::make_unique<FrameSampledClock>(std::make_unique<ForwardClock>(std::move(offset)));
}

void ResetClock(Song& song) {
    if (song.clock) song.clock->Reset();
}

}  // namespace

int LoadMusic(const std::string& relativePath, MusicRoot root, MusicReady ready, MusicFailed failed) {
    Songs& songs = All();
    if (songs.hook < 0) songs.hook = AddFrameHook(FramePhase::Background, PollMusicLoads, -90);
    // Handles count up from 1 and are not reused after a release, so a stale one finds nothing
    // instead of another song.
    const int handle = songs.next++;
    Song& song = songs.byHandle[handle];
    song.ready = std::move(ready);
    song.failed = std::move(failed);
    // The data folder's files are named with a leading slash; both forms mean the same file.
    std::string rel = relativePath;
    while (!rel.empty() && (rel.front() == '/' || rel.front() == '\\')) rel.erase(rel.begin());
    const auto& folder = root == MusicRoot::Content ? ContentFolder() : DataFolder();
    if (!SafeRelative(rel)) {
        song.file = relativePath;
        // A refused path still gets a handle, and the failure is reported by the next poll. The
        // caller therefore has the handle before its callback runs.
        song.refused = "refused path " + relativePath;
        return handle;
    }
    song.file = folder / rel;
    song.stream = std::make_shared<AudioStream>(song.file);
    AudioWorkers& workers = SharedAudioWorkers();
    // Weak, so that a queued job does not keep the stream of a released song alive.
    std::weak_ptr<AudioStream> weak = song.stream;
    workers.Post([weak, &workers] {
        auto stream = weak.lock();
        if (!stream) return;  // released before its turn
        stream->Open();
        if (stream->Status() == AudioStream::State::Ready) workers.Watch(stream);
    });
    return handle;
}

void PollMusicLoads() {
    auto& songs = All().byHandle;
    std::vector<int> done;
    for (auto& [handle, song] : songs) {
        if (song.voice != 0) continue;
        if (!song.refused.empty() || (song.stream && song.stream->Status() != AudioStream::State::Opening))
            done.push_back(handle);
    }
    // Callbacks may load or release songs, so each is looked up again.
    for (int handle : done) {
        auto it = songs.find(handle);
        if (it == songs.end()) continue;
        Song& song = it->second;
        // The refusal is tested first because a refused song has no stream to ask.
        const bool ok = song.refused.empty() && song.stream->Status() == AudioStream::State::Ready;
        Mixer& mixer = AudioMixer();
        const VoiceId voice = ok ? mixer.CreateVoice() : 0;
        if (voice == 0) {
            std::string error =
                !song.refused.empty() ? song.refused : (ok ? "no free voice" : song.stream->Error());
            if (error.empty()) error = "no audio";
            Logf(LogLevel::Error, "audio", "cannot load music {}: {}", song.file.string(), error);
            MusicFailed failed = std::move(song.failed);
            // Erased before the callback runs, so the callback already sees the handle as gone.
            // The callback and the error text were moved or copied out first, since they must
            // outlive the song.
            songs.erase(it);
            if (failed) failed(handle, error);
            continue;
        }
        song.voice = voice;
        mixer.SetStream(song.voice, song.stream);
        // Applies a volume that was set while the song was still opening.
        mixer.SetVolume(song.voice, song.left, song.right);
        song.clock = MakeClock(song);
        // Moved to a local because the callback may release this very song, which would otherwise
        // destroy the function while it runs. Nothing touches the song after the call.
        MusicReady ready = std::move(song.ready);
        song.failed = nullptr;
        if (ready) ready(handle);
    }
}

bool MusicLoaded(int handle) { return Loaded(handle) != nullptr; }

void PlayMusic(int handle) {
    Song* s = Loaded(handle);
    if (!s) return;
    // A replay after the end starts the clock again from the start.
    AudioMixer().Play(s->voice);
    SharedAudioWorkers().Wake();  // a replay decodes from the start again
    ResetClock(*s);
}

void PauseMusic(int handle) {
    Song* s = Loaded(handle);
    if (!s) return;
    AudioMixer().Pause(s->voice);
    ResetClock(*s);
}

void ReleaseMusic(int handle) {
    auto& songs = All().byHandle;
    auto it = songs.find(handle);
    if (it == songs.end()) return;
    Song& song = it->second;
    // The worker or the mixer may still hold a reference, so erasing the entry need not end the
    // stream; it is told to cancel first.
    if (song.stream) song.stream->Cancel();
    if (song.voice != 0) AudioMixer().ReleaseVoice(song.voice);
    songs.erase(it);
}

bool MusicPlaying(int handle) {
    Song* s = Loaded(handle);
    return s && AudioMixer().IsPlaying(s->voice);
}

int MusicDurationMs(int handle) {
    Song* s = Loaded(handle);
    if (!s || s->stream->Rate() <= 0) return 0;
    return static_cast<int>(s->stream->Frames() * 1000 / s->stream->Rate());
}

int MusicPositionMs(int handle) {
    Song* s = Loaded(handle);
    if (!s) return 0;
    const int ms = static_cast<int>(std::floor(s->clock->NowMs()));
    // Rounds down and keeps within the song: 1500.9 gives 1500, and a clock slightly below zero
    // gives 0.
    return std::clamp(ms, 0, MusicDurationMs(handle));
}

double MusicHeardMs(int handle) {
    Song* s = Loaded(handle);
    if (!s || s->stream->Rate() <= 0) return 0.0;
    // Asks the mixer directly, bypassing the clock and its offset. Frames count at the song's own
    // rate: frame 66150 at 44100 Hz is 1500 ms.
    return AudioMixer().HeardFrame(s->voice, PlayedDeviceFrame()) * 1000.0 / s->stream->Rate();
}

void SetMusicVolume(int handle, float left, float right) {
    auto& songs = All().byHandle;
    auto it = songs.find(handle);
    if (it == songs.end()) return;
    Song& s = it->second;
    s.left = std::clamp(left, 0.0f, 1.0f);
    // A negative right volume means the same as the left: 0.5 and -1 give 0.5 on both sides.
    s.right = right < 0.0f ? s.left : std::clamp(right, 0.0f, 1.0f);
    if (s.voice != 0) AudioMixer().SetVolume(s.voice, s.left, s.right);
}

void SeekMusic(int handle, int ms) {
    Song* s = Loaded(handle);
    if (!s) return;
    ms = std::clamp(ms, 0, MusicDurationMs(handle));
    // Widened before multiplying, because 60000 ms at 44100 Hz is 2646000000, more than a 32-bit
    // int holds.
    AudioMixer().Seek(s->voice, static_cast<int64_t>(ms) * s->stream->Rate() / 1000);
    SharedAudioWorkers().Wake();
    ResetClock(*s);
}

void ReleaseAllMusic() {
    // Handles are copied first, since each release erases from the map this would be walking.
    std::vector<int> handles;
    for (const auto& [handle, song] : All().byHandle) handles.push_back(handle);
    for (int handle : handles) ReleaseMusic(handle);
}

size_t MusicHandleCount() { return All().byHandle.size(); }

std::vector<int> MusicHandles() {
    std::vector<int> handles;
    handles.reserve(All().byHandle.size());
    for (const auto& [handle, song] : All().byHandle) handles.push_back(handle);
    return handles;
}

unsigned MusicVoice(int handle) {
    Song* s = Loaded(handle);
    return s ? s->voice : 0;
}

size_t MusicMemoryBytes(int handle) {
    Song* s = Loaded(handle);
    return s ? s->stream->MemoryBytes() : 0;
}

void SetMusicOffsetMs(int ms) {
    Songs& songs = All();
    songs.offsetMs = ms;
    for (auto& [handle, song] : songs.byHandle) {
        // A song without a clock yet is skipped; MakeClock reads the stored offset when its turn
        // comes, negated in the same way.
        if (!song.offset) continue;
        song.offset->SetOffsetMs(-ms);
        ResetClock(song);
    }
}

int MusicOffsetMs() { return All().offsetMs; }

}  // namespace platform
