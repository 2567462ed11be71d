#pragma once
// The song of a run: loaded from the built-in content or the download cache, played by the
// song player, whose position is the run clock.

#include <functional>
#include <map>

#include "frame/Singleton.h"

namespace Utils::Time {
class TimeMgr;
}

class NativeAudioMgr : public Utils::Singleton<NativeAudioMgr> {
  public:
    NativeAudioMgr();

    int SongID = 0;    // the song last asked for
    int _musicID = 0;  // handle of the last loaded music
    // Song id → handle. Loading a song again releases its previous handle.
    std::map<int, int> Dic;
    std::function<void(int)> audioLoadSucce;
    int ClipLength = 0;  // ms, read when playback starts
    bool _SlowStop = false;
    float nowVolume = 1.0f;
    float slowSpeed = 1.0f;  // volume per second
    bool Destory = false;

    // The handle of the song chosen for play.
    int MusicID() const;

    void LoadAAudio(int _songID, std::function<void(int)> _audioReadSuccess);
    // The decoded length of a loaded song; 0 when it is not loaded.
    int DurationMsOf(int songId) const;
    // A loaded song that cannot be played after all: released and failed as a load is (a
    // cached file is removed and the failure shown).
    void RejectSong(int songId);
    void DownLoadSuccess(int _songID);
    void ReadSuccess(int musicID);
    void Play();
    void Pause();
    void StopAudio() { Pause(); }
    // Resumes where the pause left off; the run clock passed in is not needed.
    void ContinueAudio(int _times);
    void AudioEnd();
    void SlowStop();
    int getCurrentPosition() const;
    // The song at the settings' music volume (times the fade of a slow stop).
    void ApplyVolume();
    void ApplyVolume(float musicGain);

    void Tick(float elapsedMs);

  private:
    void RegisterTick();
    void Record(int songId, int handle);
    void LoadFailed(int songId, int handle, bool cached);

    const Utils::Time::TimeMgr* tickedBy_ = nullptr;
};
