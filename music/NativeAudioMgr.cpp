#include "music/NativeAudioMgr.h"

#include <string>

#include "config/SongCommonData.h"
#include "frame/TimeMgr.h"
#include "music/LoadHttpMp3.h"
#include "music/LoadingMp3Ctrl.h"
#include "music/SongWebMgr.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/core/Log.h"
#include "save/AppSetDataCtrl.h"

namespace {

constexpr const char* kTag = "audio";

std::string SongFile(int songId) { return "mp3/" + std::to_string(songId) + ".mp3"; }

}  // namespace

NativeAudioMgr::NativeAudioMgr() { RegisterTick(); }

void NativeAudioMgr::RegisterTick() {
    auto* time = Utils::Time::TimeMgr::Instance();
    // Joining the same scheduler twice would run Tick twice per frame and double the speed of the
    // fade.
    if (!time || time == tickedBy_) return;
    tickedBy_ = time;
    time->AddEvent(Utils::Time::TimeState::Share, [this](int32_t, float ms) { Tick(ms); });
}

int NativeAudioMgr::MusicID() const {
    // The chosen song is the one last asked for: every chooser loads the song it selects.
    auto it = Dic.find(SongID);
    // Without an entry the handle is 0, and the playback calls pass that on to the platform.
    return it != Dic.end() ? it->second : 0;
}

void NativeAudioMgr::Record(int songId, int handle) {
    auto it = Dic.find(songId);
    // Once overwritten, the old handle could no longer be released from here. A reload that
    // returns the same handle must keep it.
    if (it != Dic.end() && it->second != handle) platform::ReleaseMusic(it->second);
    Dic[songId] = handle;
}

void NativeAudioMgr::LoadAAudio(int _songID, std::function<void(int)> _audioReadSuccess) {
    // The song becomes the chosen one at the request, not when loading succeeds.
    SongID = _songID;
    audioLoadSucce = std::move(_audioReadSuccess);
    if (SongCommonData::InStreaming(_songID)) {
        int handle = platform::LoadMusic(
            SongFile(_songID), platform::MusicRoot::Content, [this](int h) { ReadSuccess(h); },
            [this, _songID](int h, const std::string&) { LoadFailed(_songID, h, false); });
        Record(_songID, handle);
        return;
    }
    if (SongWebMgr::IsCached(_songID)) {
        DownLoadSuccess(_songID);
        return;
    }
    HttpMp3Loader::LoadHttpMp3(_songID, [this](int id) { DownLoadSuccess(id); });
}

void NativeAudioMgr::DownLoadSuccess(int _songID) {
    int handle = platform::LoadMusic(
        "/" + SongFile(_songID), platform::MusicRoot::Data, [this](int h) { ReadSuccess(h); },
        [this, _songID](int h, const std::string&) { LoadFailed(_songID, h, true); });
    Record(_songID, handle);
}

void NativeAudioMgr::LoadFailed(int songId, int handle, bool cached) {
    auto it = Dic.find(songId);
    // A late failure of a handle that has since been replaced must not remove the newer one.
    if (it != Dic.end() && it->second == handle) Dic.erase(it);
    if (cached) {
        // A broken download would fail the same way every time: it goes, so that the next
        // request fetches it again, and the loading screen reports the failure.
        SongWebMgr::CacheLoadFailed(songId);
    } else {
        LoadingMp3Ctrl::Instance()->SetTitle(false, songId, true);
    }
}

int NativeAudioMgr::DurationMsOf(int songId) const {
    auto it = Dic.find(songId);
    return it != Dic.end() ? platform::MusicDurationMs(it->second) : 0;
}

void NativeAudioMgr::RejectSong(int songId) {
    auto it = Dic.find(songId);
    const int handle = it != Dic.end() ? it->second : 0;
    if (handle != 0) platform::ReleaseMusic(handle);
    LoadFailed(songId, handle, !SongCommonData::InStreaming(songId));
}

void NativeAudioMgr::ReadSuccess(int musicID) {
    _musicID = musicID;
    int songID = 0;
    for (const auto& [id, handle] : Dic) {
        if (handle == musicID) songID = id;
    }
    platform::Logf(platform::LogLevel::Info, kTag, "  ReadSuccess    {}", songID);
    if (audioLoadSucce) audioLoadSucce(songID);
    nowVolume = 1.0f;
    Destory = false;
    // A fade left over from the previous song must not fade this one.
    _SlowStop = false;
    ApplyVolume();
}

void NativeAudioMgr::Play() {
    const int id = MusicID();
    ApplyVolume();
    platform::PlayMusic(id);
    ClipLength = platform::MusicDurationMs(id);
}

void NativeAudioMgr::ApplyVolume() { ApplyVolume(AppSetDataCtrl::Instance()->MusicGain()); }

void NativeAudioMgr::ApplyVolume(float musicGain) {
    const float volume = nowVolume * musicGain;
    platform::SetMusicVolume(MusicID(), volume, volume);
}

void NativeAudioMgr::Pause() { platform::PauseMusic(MusicID()); }

void NativeAudioMgr::ContinueAudio(int) { Play(); }

void NativeAudioMgr::AudioEnd() {
    // A second call before the next successful load stops here, so the handle is not released
    // twice.
    if (Destory) return;
    Destory = true;
    const int id = MusicID();
    platform::PauseMusic(id);
    platform::ReleaseMusic(id);
    for (auto it = Dic.begin(); it != Dic.end();) {
        // erase returns the following iterator, which keeps the loop valid while entries are
        // removed.
        it = it->second == id ? Dic.erase(it) : std::next(it);
    }
}

void NativeAudioMgr::SlowStop() {
    RegisterTick();  // made before the scheduler existed (or a new boot): join it now
    _SlowStop = true;
}

int NativeAudioMgr::getCurrentPosition() const { return platform::MusicPositionMs(MusicID()); }

void NativeAudioMgr::Tick(float elapsedMs) {
    if (!_SlowStop) return;
    nowVolume -= slowSpeed * elapsedMs * 0.001f;
    if (nowVolume <= 0.0f) {
        nowVolume = 0.0f;
        _SlowStop = false;
    }
    ApplyVolume();
}
