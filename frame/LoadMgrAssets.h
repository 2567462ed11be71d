#pragma once
// The engine asset types LoadMgr can load: sprite atlases ("Atlas/Common"), templates
// ("Prefabs/UI/MainUI/MainView") and materials ("Materials/BT_Target_006a"). Each is loaded
// once per path and shared.

#include <memory>
#include <string>

#include "frame/LoadMgr.h"
#include "platform/assets/Atlas.h"
#include "platform/assets/Template.h"
#include "platform/render/MaterialFile.h"

template <>
struct AssetLoader<platform::SpriteAtlas> {
    static std::shared_ptr<platform::SpriteAtlas> Load(const std::string& resourcePath) {
        return platform::LoadSpriteAtlas(resourcePath);
    }
};

template <>
struct AssetLoader<platform::Template> {
    static std::shared_ptr<platform::Template> Load(const std::string& resourcePath) {
        return platform::LoadTemplate(resourcePath);
    }
};

template <>
struct AssetLoader<platform::Material> {
    static std::shared_ptr<platform::Material> Load(const std::string& resourcePath) {
        return platform::LoadMaterial(resourcePath);
    }
};
