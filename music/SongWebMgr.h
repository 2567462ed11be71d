#pragma once
// The song downloads in progress and the song cache ("<data folder>/mp3/<id>.mp3").
//
// A download lands under a temporary name and is renamed onto the cache name only when it is a
// whole status-200 body, so a cached song is always complete; anything else shows "Network link
// failure" on the loading screen and leaves no file.

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "frame/Singleton.h"
#include "music/SongWeb.h"

class SongWebMgr : public Utils::Singleton<SongWebMgr> {
  public:
    // Only one completion is held: a second download started before the first one finishes
    // takes over the first one's completion.
    void LoadFile(int songId, const std::string& url, std::function<void(int)> succes);
    // 0 when there is no download of the song or its request failed, 1 once written, else
    // the received fraction.
    float GetDownloadProgress(int songID) const;
    // Forgets the song's downloads (the run's scene is ready).
    void RemoveSongWeb(int songID);

    static void DownLoadMp3(const std::shared_ptr<SongWeb>& web);
    void DownMp3(const std::shared_ptr<SongWeb>& web);

    static std::filesystem::path CacheFile(int songId);
    static bool IsCached(int songId);
    // A cached song that the player could not load: the file goes, so that the next request
    // downloads it again, and the loading screen shows the failure.
    static void CacheLoadFailed(int songId);

    std::vector<std::shared_ptr<SongWeb>> songWebs;
    std::function<void(int)> downLoadSuccess;

  private:
    void WriteSuccess(const SongWeb& web);
};
