/*
 * Hands out sprites by name from atlases that are loaded when first asked for. The getters differ
 * only in the slot and resource path they pass to Get, which loads, remembers and searches the
 * atlas.
 */
#include "frame/AtlasMgr.h"

#include "frame/LoadMgrAssets.h"

std::shared_ptr<platform::Sprite> AtlasMgr::Get(Slot& slot, const char* path, const std::string& name) {
    // One load per atlas, found or not: a missing sprite never reloads its atlas.
    if (!slot.tried) {
        // Marked before the load, so a load that gives null also counts as tried, and later calls
        // return null without another attempt.
        slot.tried = true;
        slot.atlas = LoadMgr::Load<platform::SpriteAtlas>(path);
    }
    return slot.atlas ? slot.atlas->GetSprite(name) : nullptr;
}

std::shared_ptr<platform::Sprite> AtlasMgr::GetSongSprite(const std::string& songName) {
    return Get(songAtlas_, "Atlas/Song", songName);
}

std::shared_ptr<platform::Sprite> AtlasMgr::GetCommonSprite(const std::string& songName) {
    return Get(CommonAtlas(), "Atlas/Common", songName);
}

std::shared_ptr<platform::Sprite> AtlasMgr::GetMainSprite(const std::string& songName) {
    return Get(mainAtlas_, "Atlas/Main", songName);
}

std::shared_ptr<platform::Sprite> AtlasMgr::GetEquipSprite(const std::string& spriteName) {
    return Get(equipAtlas_, "Atlas/Equip", spriteName);
}

std::shared_ptr<platform::Sprite> AtlasMgr::GetAccountSprite(const std::string& songName) {
    return Get(AccountAtlas(), "Atlas/account", songName);
}

AtlasMgr::Slot& AtlasMgr::CommonAtlas() {
    // A function-local static, because GetCommonSprite is static and has no instance whose slot it
    // could use.
    static Slot slot;
    return slot;
}

AtlasMgr::Slot& AtlasMgr::AccountAtlas() {
    static Slot slot;
    return slot;
}
