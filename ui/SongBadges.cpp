/*
 * Looks up the words for a song's difficulty and corner badge at each call, so calling again after
 * a language change gives the new words.
 */
#include "ui/SongBadges.h"

#include <algorithm>
#include <cctype>

#include "config/LanguageID.h"
#include "config/LanguageMgr.h"
#include "platform/scene/Node.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Text.h"

std::string LevelWord(std::string_view levelType) {
    std::string up(levelType);
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which
    // plain char can hold for non-ASCII bytes.
    std::transform(up.begin(), up.end(), up.begin(), [](unsigned char c) { return std::toupper(c); });
    LanguageMgr* lang = LanguageMgr::Instance();
    if (up == "SIMPLE") return lang->GetString(LanguageID::game_simple);
    if (up == "NORMAL") return lang->GetString(LanguageID::music_normal);
    if (up == "HARD") return lang->GetString(LanguageID::music_hard);
    return up;
}

std::string CornerBadgeWord(bool isNew) {
    return LanguageMgr::Instance()->GetString(isNew ? LanguageID::music_new : LanguageID::music_hot);
}

void SetBadgeLabel(platform::Image* badge, bool isNew) {
    // A missing badge, "Label" node or text component ends as a null label, and nothing is
    // changed.
    platform::Node* node = badge ? badge->GetNode()->Find("Label") : nullptr;
    auto* label = node ? node->GetComponent<platform::Text>() : nullptr;
    if (!label) return;
    label->text = CornerBadgeWord(isNew);
    label->color = isNew ? glm::vec4(0.086f, 0.102f, 0.169f, 1.0f) : glm::vec4(1.0f);
}
