#pragma once
// The download half of the loader: fetches a song that is neither built in nor cached, over a
// signed URL, into the song cache. LoadMgr::LoadHttpMp3 forwards here.

#include <functional>

class HttpMp3Loader {
  public:
    // Remembers the completion, gets the signed URL and downloads it; once the file is
    // written the completion receives the song id. No URL: the loading screen shows the
    // failure. A song already in the cache completes on the next frame without a request.
    static void LoadHttpMp3(int _songID, std::function<void(int)> _downLoadSucces);

    // One at a time: each fetch replaces it.
    inline static std::function<void(int)> downLoadSucces;
};
