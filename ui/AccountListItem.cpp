/*
 * Drives one suggestion row: it finds the row's widgets, fills them from the song table and the
 * profile, and turns clicks into messages. SetData stores the song id, sets the fixed parts and
 * ends in RefeshButton, which can be called again alone when ownership changes. LockKind decides
 * which button, lock and stars appear. Preview feedback is set from outside through the mask and
 * audition calls, and ClickBg reads that state to choose between starting and stopping.
 */
#include "ui/AccountListItem.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "config/LanguageMgr.h"
#include "config/SongList.h"
#include "frame/AtlasMgr.h"
#include "frame/MessageCtrl.h"
#include "frame/Messages.h"
#include "music/AuditionMgr.h"
#include "platform/core/Log.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Text.h"
#include "save/UserDataCtrl.h"
#include "ui/SongBadges.h"

namespace {

constexpr std::string_view kTag = "AccountList";

// Null when the row, the path or the component is missing, so a template without a widget simply
// loses that part.
template <typename T>
T* ChildCom(platform::Node* row, std::string_view path) {
    platform::Node* n = row ? row->Find(path) : nullptr;
    return n ? n->GetComponent<T>() : nullptr;
}

platform::Node* Child(platform::Node* row, std::string_view path) { return row ? row->Find(path) : nullptr; }

void Show(platform::Node* n, bool on) {
    if (n) n->SetActive(on);
}
void Show(platform::Component* c, bool on) {
    if (c) c->GetNode()->SetActive(on);
}

// Scales bytes to 0..1 with full opacity: {71, 222, 255} becomes about (0.28, 0.87, 1.0, 1.0).
glm::vec4 Rgb(const uint8_t (&c)[3]) { return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f}; }

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

}  // namespace

AccountListItem::AccountListItem(platform::Node* row, int32_t index) : currentIndex(index) {
    if (row) row_ = row->Handle();
    bg = ChildCom<platform::Button>(row, "bg");
    icon = ChildCom<platform::Image>(row, "icon");
    iconState = ChildCom<platform::Image>(row, "icon/state");
    iconMask = ChildCom<platform::Image>(row, "icon/mask");
    name = ChildCom<platform::Text>(row, "name");
    upRightTip = ChildCom<platform::Image>(row, "upRightTip");
    tips = ChildCom<platform::Text>(row, "tips");
    PlayBtn = Child(row, "PlayBtn");
    BuyGoldBtn = Child(row, "BuyGoldBtn");
    goldText = ChildCom<platform::Text>(row, "BuyGoldBtn/gold");
    ADBtn = Child(row, "ADBtn");
    playText = ChildCom<platform::Text>(row, "PlayBtn/Text");
    adText = ChildCom<platform::Text>(row, "ADBtn/Text");
    oldStar = Child(row, "star/Scroll View");
    newStar = Child(row, "star/newStar");
    if (platform::Node* stars = Child(row, "star/Scroll View/Viewport/Content")) {
        // One background and one foreground entry per star, null ones included, so both lists keep
        // the same length and index.
        for (const auto& s : stars->Children()) {
            starBgs.push_back(s->Find("bg"));
            starFgs.push_back(s->Find("fg"));
        }
    }
    songState = ChildCom<platform::Image>(row, "songState");
    level = ChildCom<platform::Image>(row, "level");
    levelText = ChildCom<platform::Text>(row, "level/Text");
    lockObj = Child(row, "Lock");
    maskObj = Child(row, "Mask");
}

void AccountListItem::ClickPlay() { MessageSend::Send(SongMes::PlaySongClick, {SongID}); }

void AccountListItem::ClickBuy() { MessageSend::Send(SongMes::GoldBuyClick, {SongID}); }

void AccountListItem::ClickAD() { MessageSend::Send(SongMes::SongADClick, {SongID, 1}); }

// Ownership overrides the table: a song with isGet 1 counts as 0 once the profile has it. An
// unknown song that is not owned also gives 0, so its row shows the play button.
int32_t AccountListItem::LockKind() const {
    if (UserDataCtrl::Instance()->data().HasSong(SongID)) return 0;
    const SongList* song = SongListMgr::Instance()->GetSong(SongID);
    return song ? song->isGet : 0;
}

void AccountListItem::SetData(int32_t songId) {
    SongID = songId;
    const SongList* song = SongListMgr::Instance()->GetSong(songId);
    if (!song) {
        platform::Logf(platform::LogLevel::Warning, kTag, "suggested song {} has no table row", songId);
        RefeshButton();
        return;
    }
    AtlasMgr* atlas = AtlasMgr::Instance();
    if (icon) {
        icon->sprite = song->icon.empty() ? nullptr : atlas->GetSongSprite(song->icon);
        if (!icon->sprite)
            platform::Logf(platform::LogLevel::Warning, kTag, "song {}: no cover '{}'", songId, song->icon);
    }
    if (upRightTip) {
        // Hot wins when a song is both hot and new; with neither flag the badge is hidden and its
        // old sprite stays.
        const char* badge = song->isHot == 1 ? "hot" : song->isNew == 1 ? "sole" : nullptr;
        Show(upRightTip, badge != nullptr);
        if (badge) upRightTip->sprite = atlas->GetSongSprite(badge);
        SetBadgeLabel(upRightTip, song->isHot != 1);
    }
    if (name) name->text = song->name;
    if (tips) tips->text = song->author;
    if (songState) {
        // Types 1 and 3 share a picture: 3 becomes 1 and loads "01", while 2 loads "02".
        const int32_t effect = song->effectType == 3 ? 1 : song->effectType;
        songState->sprite = atlas->GetSongSprite("0" + std::to_string(effect));
    }
    if (level) {
        level->sprite = song->levelType.empty() ? nullptr : atlas->GetMainSprite(song->levelType);
        if (!level->sprite) {
            platform::Logf(platform::LogLevel::Warning, kTag, "song {}: no difficulty sprite '{}'", songId,
                           song->levelType);
        }
    }
    if (levelText) {
        // The colour is matched on the upper-case form, so "Hard" and "hard" both match; an
        // unknown level keeps the label's present colour.
        const std::string label = Upper(song->levelType);
        levelText->text = LevelWord(song->levelType);
        if (label == "SIMPLE") {
            levelText->color = Rgb(simpleColor);
        } else if (label == "NORMAL") {
            levelText->color = Rgb(normalColor);
        } else if (label == "HARD") {
            levelText->color = Rgb(hardColor);
        } else {
            platform::Logf(platform::LogLevel::Warning, kTag, "song {}: unknown difficulty '{}'", songId,
                           label);
        }
    }
    const std::string play = LanguageMgr::Instance()->GetString(LanguageID::button_play);
    if (playText) playText->text = play;
    if (adText) adText->text = play;
    HideMask();
    // The song may already be previewing when the row is filled, so the icon starts from
    // AuditionMgr's current id.
    SetAuditionState(AuditionMgr::Instance()->ClickID == songId ? AuditionState::Play : AuditionState::Pause);
    RefeshButton();
}

// Reads the lock kind afresh, so it is right after a purchase without a new SetData. A kind
// outside 0 to 2 hides all three buttons but keeps the lock and mask; goldCost changes only for
// kind 1.
void AccountListItem::RefeshButton() {
    const int32_t kind = LockKind();
    Show(PlayBtn, kind == 0);
    Show(BuyGoldBtn, kind == 1);
    Show(ADBtn, kind == 2);
    Show(lockObj, kind != 0);
    Show(maskObj, kind != 0);
    if (kind == 1) {
        const SongList* song = SongListMgr::Instance()->GetSong(SongID);
        goldCost = song ? song->unlock_val : 0;
        if (goldText) goldText->text = std::to_string(goldCost);
    }
    // Stars only for an owned song.
    Show(oldStar, kind == 0);
    if (newStar) newStar->SetActive(false);
    const int stars = kind == 0 ? UserDataCtrl::Instance()->GetSongStar(SongID) : 0;
    // With two stars, indices 0 and 1 light up and index 2 shows only its background.
    for (size_t i = 0; i < starFgs.size(); ++i) {
        Show(starBgs[i], true);
        Show(starFgs[i], static_cast<int>(i) < stars);
    }
}

void AccountListItem::UpdateMask(float fill) {
    if (!iconMask) return;
    Show(iconMask, true);
    iconMask->fillAmount = std::clamp(fill, 0.0f, 1.0f);
}

void AccountListItem::HideMask() { Show(iconMask, false); }

void AccountListItem::SetAuditionState(AuditionState state) {
    auditionState = state;
    if (iconState)
        iconState->sprite =
            AtlasMgr::Instance()->GetSongSprite(state == AuditionState::Play ? "stop" : "play");
}

// auditionState is not changed here; it follows when SetAuditionState is called. The selection is
// sent in both cases, and AccountViewCtrl passes it on to the list's ClickListBG.
void AccountListItem::ClickBg() {
    if (auditionState == AuditionState::Play) {
        MessageSend::Send(SongMes::CloseAudition, {-1});
    } else {
        // Full cover until UpdateMask sets a smaller fill or HideMask removes it.
        UpdateMask(1.0f);
        MessageSend::Send(SongMes::Audition, {SongID});
    }
    PulseState();
    MessageSend::Send(AccountMes::ClickBg, {SongID});
}

void AccountListItem::PulseState() {
    if (!iconState) return;
    platform::Node* n = iconState->GetNode();
    // Ends a pulse still running, so quick clicks do not leave two tweens scaling the same node.
    // The icon jumps to 1.1, shrinks to 0.9 in 0.1 s, then settles at 1.0 in 0.05 s.
    platform::tween::KillTweensOf(n->Handle());
    n->SetLocalScale(1.1f);
    platform::tween::ScaleTo(n, 0.9f, 0.1f).SetLink(n->Handle()).OnComplete([h = n->Handle()] {
        if (platform::Node* node = h.Get()) platform::tween::ScaleTo(node, 1.0f, 0.05f).SetLink(h);
    });
}
