#pragma once
// The one loader of read-only content. Each asset type plugs in through an AssetLoader
// specialisation that loads it from a resource path; the loader picks the location and mode.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "frame/TextAsset.h"
#include "save/LoadMode.h"

// Loads one asset of type T from a resource path; null when missing or not of that type.
// Specialise it for each asset type:
//   template <> struct AssetLoader<SpriteAtlas> {
//       static std::shared_ptr<SpriteAtlas> Load(const std::string& resourcePath);
//   };
template <typename T>
struct AssetLoader;

template <>
struct AssetLoader<TextAsset> {
    static std::shared_ptr<TextAsset> Load(const std::string& resourcePath);
};

class LoadMgr {
  public:
    // The location named by a folder root and a path: the path itself for Resources, else
    // the root's folder followed by the path; empty for an unknown root.
    static std::string Location(LoadPath _loadPath, std::string_view _path);

    // Only the read-only resource mode loads anything; every other mode gives null.
    template <typename T>
    static std::shared_ptr<T> Load(LoadMode _mode, LoadPath _loadPath, std::string_view _path) {
        std::string location = Location(_loadPath, _path);
        if (_mode != LoadMode::Resouces) return nullptr;
        if (!IsResourcePath(location)) {
            LogNotResource(location);
            return nullptr;
        }
        std::shared_ptr<T> asset = AssetLoader<T>::Load(location);
        if (!asset) LogMissing(location);
        return asset;
    }

    // The common call: a read-only resource by its resource path.
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view _path) {
        return Load<T>(LoadMode::Resouces, LoadPath::Resources, _path);
    }

    // A downloadable song: from the cache when there, else fetched over a signed URL;
    // `_downLoadSucces` gets the song id once the file is in the cache.
    static void LoadHttpMp3(int _songID, std::function<void(int)> _downLoadSucces);

  private:
    // Resource paths are relative ("csv/song_list"); folder locations are not resources.
    static bool IsResourcePath(std::string_view location);
    static void LogMissing(std::string_view location);
    static void LogNotResource(std::string_view location);
};
