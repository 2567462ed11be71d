/*
 * Brings a song into the cache and then calls the one stored completion. A song not yet cached
 * goes through two callbacks: the URL request comes first, and its success starts the download.
 */
#include "music/LoadHttpMp3.h"

#include "frame/IEnumeratorMgr.h"
#include "music/LoadingMp3Ctrl.h"
#include "music/SongWebMgr.h"
#include "music/UrlPath.h"
#include "platform/core/Log.h"

namespace {

// The completion is looked up when a fetch ends, so the one stored last is the one that runs.
void Completed(int songId) {
    // A copy: the completion may start the next fetch, which replaces the held one.
    std::function<void(int)> done = HttpMp3Loader::downLoadSucces;
    if (done) done(songId);
}

}  // namespace

void HttpMp3Loader::LoadHttpMp3(int _songID, std::function<void(int)> _downLoadSucces) {
    // Kept before anything can complete.
    downLoadSucces = std::move(_downLoadSucces);
    if (SongWebMgr::IsCached(_songID)) {
        platform::Logf(platform::LogLevel::Info, "SongWeb", "song {} is cached; nothing to fetch", _songID);
        // Going through the runner lets LoadHttpMp3 return before the completion runs; without a
        // runner it runs inside this call.
        if (IEnumeratorMgr* runner = IEnumeratorMgr::Instance()) {
            runner->InvokeCall(0.0f, [_songID] { Completed(_songID); });
        } else {
            Completed(_songID);
        }
        return;
    }
    UrlPath::Instance()->Geturl(
        _songID, false,
        [](int songId, const std::string& url) { SongWebMgr::Instance()->LoadFile(songId, url, Completed); },
        [](int songId) { LoadingMp3Ctrl::Instance()->SetTitle(true, songId, true); }, false);
}
