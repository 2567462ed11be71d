#pragma once
// The sprite atlases of the interface, loaded on first use and kept.

#include <memory>
#include <string>

#include "frame/Singleton.h"
#include "platform/assets/Atlas.h"

class AtlasMgr : public Utils::Singleton<AtlasMgr> {
  public:
    std::shared_ptr<platform::Sprite> GetSongSprite(const std::string& songName);
    static std::shared_ptr<platform::Sprite> GetCommonSprite(const std::string& songName);
    std::shared_ptr<platform::Sprite> GetMainSprite(const std::string& songName);
    std::shared_ptr<platform::Sprite> GetEquipSprite(const std::string& spriteName);
    static std::shared_ptr<platform::Sprite> GetAccountSprite(const std::string& songName);

  private:
    struct Slot {
        std::shared_ptr<platform::SpriteAtlas> atlas;
        bool tried = false;
    };
    static std::shared_ptr<platform::Sprite> Get(Slot& slot, const char* path, const std::string& name);

    Slot songAtlas_;
    Slot mainAtlas_;
    Slot equipAtlas_;
    // The common and results atlases are shared by every instance.
    static Slot& CommonAtlas();
    static Slot& AccountAtlas();
};
