#pragma once
// Audio clips through the asset loader: LoadMgr::Load<platform::AudioClip>("Audio/btn1").

#include <memory>
#include <string>

#include "frame/LoadMgr.h"
#include "platform/audio/AudioClip.h"

template <>
struct AssetLoader<platform::AudioClip> {
    static std::shared_ptr<platform::AudioClip> Load(const std::string& resourcePath);
};
