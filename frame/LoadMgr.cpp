/*
 * Builds location strings from a root and a relative path, tells resource paths from files and
 * URLs, and logs lookups that fail. It also holds the text loader and forwards song downloads to
 * HttpMp3Loader.
 */
#include "frame/LoadMgr.h"

#include <set>

#include "music/LoadHttpMp3.h"

#include "frame/AppConstant.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"

namespace {
constexpr std::string_view kTag = "LoadMgr";
}

std::shared_ptr<TextAsset> AssetLoader<TextAsset>::Load(const std::string& resourcePath) {
    std::optional<std::string> text = platform::ReadResourceText(resourcePath);
    // No text gives null, whereas text that is present but empty still gives an asset.
    if (!text) return nullptr;
    auto asset = std::make_shared<TextAsset>();
    asset->name = resourcePath;
    asset->text = std::move(*text);
    return asset;
}

std::string LoadMgr::Location(LoadPath _loadPath, std::string_view _path) {
    switch (_loadPath) {
        case LoadPath::Resources:
            return std::string(_path);
        case LoadPath::StreamingAssetsPath:
            return AppConstant::StreamingAsset() + std::string(_path);
        case LoadPath::DataPath:
            return AppConstant::DataPath() + std::string(_path);
        case LoadPath::PersistentDataPath:
            return AppConstant::PersistentDataPath() + std::string(_path);
    }
    // A value that matches no case yields an empty location, which IsResourcePath rejects.
    return {};
}

bool LoadMgr::IsResourcePath(std::string_view location) {
    return !location.empty() && location.front() != '/' && location.front() != '\\' &&
           location.find("://") == std::string_view::npos;
}

void LoadMgr::LogMissing(std::string_view location) {
    // Callers ask again every time they need the resource: say it once per path.
    static std::set<std::string, std::less<>> reported;
    if (reported.count(location)) return;
    // Remembered before logging, so the second request for the same path returns above.
    reported.emplace(location);
    platform::Logf(platform::LogLevel::Warning, kTag, "resource not found: {}", location);
}

void LoadMgr::LogNotResource(std::string_view location) {
    platform::Logf(platform::LogLevel::Warning, kTag, "not a resource path: \"{}\"", location);
}

void LoadMgr::LoadHttpMp3(int _songID, std::function<void(int)> _downLoadSucces) {
    HttpMp3Loader::LoadHttpMp3(_songID, std::move(_downLoadSucces));
}
