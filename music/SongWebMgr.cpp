#include "music/SongWebMgr.h"

#include <algorithm>
#include <system_error>

#include "music/LoadingMp3Ctrl.h"
#include "music/SongWebJob.h"
#include "music/UrlPath.h"
#include "platform/core/Log.h"
#include "platform/store/Paths.h"

namespace {

constexpr std::string_view kTag = "SongWeb";

bool Succeeded(const platform::HttpRequest& r) {
    return r.State() == platform::HttpState::Done && r.ResponseCode() == 200 && r.FileWritten();
}

std::string Describe(const SongWeb& web) {
    const platform::HttpRequest& r = *web.request;
    if (r.State() == platform::HttpState::Done) {
        return "status " + std::to_string(r.ResponseCode());
    }
    return UrlPath::MaskSignature(r.Error(), web.Url);
}

void ShowFailure(int songId) { LoadingMp3Ctrl::Instance()->SetTitle(true, songId, true); }

// Anything but a song file under the cache name (a folder, a pipe, a dangling link) would
// refuse the rename of every download of that song: it goes before the download starts.
void ClearCacheName(int songId, const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, ec);
    if (ec || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return;
    std::filesystem::remove_all(file, ec);
    if (ec) {
        platform::Logf(platform::LogLevel::Error, kTag, "song {}: cannot remove what is in the way of {}: {}",
                       songId, file.string(), ec.message());
    } else {
        platform::Logf(platform::LogLevel::Warning, kTag, "song {}: removed what was in the way of {}",
                       songId, file.string());
    }
}

}  // namespace

std::filesystem::path SongWebMgr::CacheFile(int songId) {
    return platform::DataFolder() / "mp3" / (std::to_string(songId) + ".mp3");
}

bool SongWebMgr::IsCached(int songId) {
    std::error_code ec;
    return std::filesystem::is_regular_file(CacheFile(songId), ec);
}

void SongWebMgr::CacheLoadFailed(int songId) {
    std::error_code ec;
    std::filesystem::remove(CacheFile(songId), ec);
    platform::Logf(platform::LogLevel::Error, kTag, "cached song {} did not load; removed{}", songId,
                   ec ? " failed: " + ec.message() : "");
    ShowFailure(songId);
}

void SongWebMgr::LoadFile(int songId, const std::string& url, std::function<void(int)> succes) {
    downLoadSuccess = std::move(succes);
    auto web = std::make_shared<SongWeb>();
    web->SongID = songId;
    web->Url = url;
    web->writeSuccess = [this](SongWeb& written) { WriteSuccess(written); };
    songWebs.push_back(web);
    DownMp3(web);
}

void SongWebMgr::WriteSuccess(const SongWeb& web) {
    if (LoadingMp3Ctrl::HasInstance() && LoadingMp3Ctrl::Instance()->closeByHand) {
        // The player gave up waiting: the song stays cached, the run does not start.
        platform::Logf(platform::LogLevel::Info, kTag, "song {} cached after the loading screen closed",
                       web.SongID);
        return;
    }
    // A copy: the completion may start another download, which replaces the held one.
    std::function<void(int)> done = downLoadSuccess;
    if (done) done(web.SongID);
}

void SongWebMgr::DownLoadMp3(const std::shared_ptr<SongWeb>& web) { Instance()->DownMp3(web); }

void SongWebMgr::DownMp3(const std::shared_ptr<SongWeb>& web) {
    if (!web) return;
    platform::HttpOptions options;
    options.downloadTo = CacheFile(web->SongID);
    ClearCacheName(web->SongID, options.downloadTo);
    web->request = UrlPath::Instance()->Client().Get(web->Url, options);
    const int songId = web->SongID;
    const bool started = StartSongWebJob([web] {
        if (!web->request->IsDone()) return false;
        if (!Succeeded(*web->request)) {
            platform::Logf(platform::LogLevel::Error, kTag, "下载失败 song {}: {}", web->SongID,
                           Describe(*web));
            ShowFailure(web->SongID);
            return true;
        }
        platform::Logf(platform::LogLevel::Info, kTag, "song {} cached ({} bytes)", web->SongID,
                       web->request->Downloaded());
        if (web->writeSuccess) web->writeSuccess(*web);
        return true;
    });
    if (!started) {
        web->request->Cancel();
        platform::Logf(platform::LogLevel::Error, kTag, "下载失败 song {}: no job runner", songId);
        ShowFailure(songId);
    }
}

float SongWebMgr::GetDownloadProgress(int songID) const {
    const auto it = std::find_if(songWebs.begin(), songWebs.end(),
                                 [songID](const auto& web) { return web->SongID == songID; });
    if (it == songWebs.end() || !(*it)->request) return 0.0f;
    const platform::HttpRequest& r = *(*it)->request;
    if (!r.IsDone()) return r.Progress();
    return Succeeded(r) ? 1.0f : 0.0f;
}

void SongWebMgr::RemoveSongWeb(int songID) {
    std::erase_if(songWebs, [songID](const auto& web) { return web->SongID == songID; });
}
