#include "platform/audio/MusicPlayer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipDecoder.h"
#include "platform/core/FrameHooks.h"
#include "platform/core/Log.h"
#include "platform/store/Paths.h"

namespace platform {
namespace {

struct Song {
    std::filesystem::path file;
    std::shared_ptr<DecodeRequest> request;
    std::string refused;  // set when the path was refused
    std::shared_ptr<const AudioClip> clip;
    VoiceId voice = 0;
    int lastPositionMs = 0;
    float left = 1.0f;
    float right = 1.0f;
    MusicReady ready;
    MusicFailed failed;
};

struct Songs {
    std::map<int, Song> byHandle;
    int next = 1;
    int hook = -1;
};

Songs& All() {
    static Songs songs;
    return songs;
}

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

}  // namespace

int LoadMusic(const std::string& relativePath, MusicRoot root, MusicReady ready, MusicFailed failed) {
    Songs& songs = All();
    if (songs.hook < 0) songs.hook = AddFrameHook(FramePhase::Background, PollMusicLoads, -90);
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
        song.refused = "refused path " + relativePath;
        return handle;
    }
    song.file = folder / rel;
    song.request = DecodeMp3Async(song.file);
    return handle;
}

void PollMusicLoads() {
    auto& songs = All().byHandle;
    std::vector<int> done;
    for (auto& [handle, song] : songs) {
        if (song.voice != 0) continue;
        if (!song.refused.empty() || (song.request && song.request->isDone())) done.push_back(handle);
    }
    // Callbacks may load or release songs, so each is looked up again.
    for (int handle : done) {
        auto it = songs.find(handle);
        if (it == songs.end()) continue;
        Song& song = it->second;
        std::shared_ptr<AudioClip> clip = song.request ? song.request->clip : nullptr;
        std::string error = !song.refused.empty() ? song.refused : (song.request ? song.request->error : "");
        if (!clip || clip->Empty()) {
            if (error.empty()) error = "no audio";
            Logf(LogLevel::Error, "audio", "cannot load music {}: {}", song.file.string(), error);
            MusicFailed failed = std::move(song.failed);
            songs.erase(it);
            if (failed) failed(handle, error);
            continue;
        }
        Mixer& mixer = AudioMixer();
        song.clip = clip;
        song.request.reset();
        song.voice = mixer.CreateVoice();
        mixer.SetClip(song.voice, song.clip);
        mixer.SetVolume(song.voice, song.left, song.right);
        MusicReady ready = std::move(song.ready);
        song.failed = nullptr;
        if (ready) ready(handle);
    }
}

bool MusicLoaded(int handle) { return Loaded(handle) != nullptr; }

void PlayMusic(int handle) {
    if (Song* s = Loaded(handle)) AudioMixer().Play(s->voice);
}

void PauseMusic(int handle) {
    if (Song* s = Loaded(handle)) AudioMixer().Pause(s->voice);
}

void ReleaseMusic(int handle) {
    auto& songs = All().byHandle;
    auto it = songs.find(handle);
    if (it == songs.end()) return;
    if (it->second.voice != 0) AudioMixer().ReleaseVoice(it->second.voice);
    songs.erase(it);
}

bool MusicPlaying(int handle) {
    Song* s = Loaded(handle);
    return s && AudioMixer().IsPlaying(s->voice);
}

int MusicDurationMs(int handle) {
    Song* s = Loaded(handle);
    if (!s || s->clip->sampleRate <= 0) return 0;
    return static_cast<int>(static_cast<int64_t>(s->clip->Frames()) * 1000 / s->clip->sampleRate);
}

int MusicPositionMs(int handle) {
    Song* s = Loaded(handle);
    if (!s) return 0;
    double frame = AudioMixer().HeardFrame(s->voice, HeardDeviceFrame());
    int ms = static_cast<int>(std::floor(frame * 1000.0 / s->clip->sampleRate));
    s->lastPositionMs = std::max(s->lastPositionMs, ms);
    return s->lastPositionMs;
}

void SetMusicVolume(int handle, float left, float right) {
    auto& songs = All().byHandle;
    auto it = songs.find(handle);
    if (it == songs.end()) return;
    Song& s = it->second;
    s.left = std::clamp(left, 0.0f, 1.0f);
    s.right = right < 0.0f ? s.left : std::clamp(right, 0.0f, 1.0f);
    if (s.voice != 0) AudioMixer().SetVolume(s.voice, s.left, s.right);
}

void SeekMusic(int handle, int ms) {
    Song* s = Loaded(handle);
    if (!s) return;
    ms = std::clamp(ms, 0, MusicDurationMs(handle));
    AudioMixer().Seek(s->voice, static_cast<int64_t>(ms) * s->clip->sampleRate / 1000);
    s->lastPositionMs = ms;
}

void ReleaseAllMusic() {
    std::vector<int> handles;
    for (const auto& [handle, song] : All().byHandle) handles.push_back(handle);
    for (int handle : handles) ReleaseMusic(handle);
}

size_t MusicHandleCount() { return All().byHandle.size(); }

unsigned MusicVoice(int handle) {
    Song* s = Loaded(handle);
    return s ? s->voice : 0;
}

}  // namespace platform
