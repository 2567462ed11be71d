/*
 * Binds a song to a reusable list row and turns taps on it into song messages. The constructor
 * finds the widgets and attaches the handlers once; SetData can then run again and again on the
 * same row, so it must overwrite what the previous song left. Handlers read SongID and
 * currentIndex at the moment of the tap. A tap on the cover does not change the preview state
 * itself: SongViewCtrl answers through SetState and the mask calls.
 */
#include "ui/SongItemView.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "config/LanguageMgr.h"
#include "config/SongList.h"
#include "frame/AtlasMgr.h"
#include "frame/MessageCtrl.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Text.h"
#include "ui/SongBadges.h"
#include "ui/SongView.h"

namespace {

constexpr std::string_view kTag = "SongItem";

platform::Node* Child(platform::Node* row, std::string_view path) { return row ? row->Find(path) : nullptr; }

template <typename T>
T* ChildCom(platform::Node* row, std::string_view path) {
    platform::Node* n = Child(row, path);
    return n ? n->GetComponent<T>() : nullptr;
}

void Show(platform::Node* n, bool on) {
    if (n) n->SetActive(on);
}
template <typename T>
void Show(T* c, bool on) {
    if (c) c->GetNode()->SetActive(on);
}

// Ids that have no preview icon: 0 is the import row, and the custom id is shared by the custom
// entries.
bool Special(int32_t id) { return id == 0 || id == SongView::CustomSongID; }

}  // namespace

SongItemView::SongItemView(platform::Node* trans, std::weak_ptr<const void> life)
    : ItemView(trans), life_(std::move(life)) {
    // A path that is not in the template leaves its pointer null, so each later use has to check
    // the widget first.
    bg = ChildCom<platform::Button>(trans, "bg");
    icon = ChildCom<platform::Image>(trans, "icon");
    iconBtn = ChildCom<platform::Button>(trans, "icon");
    state = ChildCom<platform::Image>(trans, "icon/state");
    mask = ChildCom<platform::Image>(trans, "icon/mask");
    name = ChildCom<platform::Text>(trans, "name");
    tips = ChildCom<platform::Text>(trans, "tips");
    upRightTip = ChildCom<platform::Image>(trans, "upRightTip");
    PlayBtn = ChildCom<platform::Button>(trans, "PlayBtn");
    PlayBtnText = ChildCom<platform::Text>(trans, "PlayBtn/Text");
    BuyGoldBtn = ChildCom<platform::Button>(trans, "BuyGoldBtn");
    gold = ChildCom<platform::Text>(trans, "BuyGoldBtn/gold");
    ADBtn = ChildCom<platform::Button>(trans, "ADBtn");
    ADBtnText = ChildCom<platform::Text>(trans, "ADBtn/Text");
    newStar = Child(trans, "star/newStar");
    starContent = Child(trans, "star/Scroll View/Viewport/Content");
    songState = ChildCom<platform::Image>(trans, "songState");
    level = ChildCom<platform::Image>(trans, "level");
    levelText = ChildCom<platform::Text>(trans, "level/Text");
    Lock = Child(trans, "Lock");
    Mask = Child(trans, "Mask");
    if (levelText) {
        // Taken before SetData first recolours the label; afterwards the template's own colour
        // could no longer be read from the widget.
        for (int i = 0; i < 4; ++i) levelTemplateColor_[i] = levelText->color[i];
    }
    if (!PlayBtn || !BuyGoldBtn || !ADBtn) platform::LogWarning(kTag, "row template lacks an action button");

    // The handlers read the row's current song: rows are rebound as the list scrolls.
    if (PlayBtn) {
        // The lambda holds its own copy of the weak pointer, so the expiry test reads nothing
        // through `this`. It must stay ahead of SongID and currentIndex, which do.
        PlayBtn->onClick.AddListener([this, life = life_] {
            if (life.expired()) return;
            // Custom entries have the same id, so the message carries the list index to tell them
            // apart.
            if (SongID == SongView::CustomSongID)
                MessageSend::Send(SongMes::CustomPlayClick, {currentIndex});
            else
                MessageSend::Send(SongMes::PlaySongClick, {SongID});
        });
    }
    if (BuyGoldBtn)
        BuyGoldBtn->onClick.AddListener([this, life = life_] {
            if (!life.expired()) MessageSend::Send(SongMes::GoldBuyClick, {SongID});
        });
    if (ADBtn)
        ADBtn->onClick.AddListener([this, life = life_] {
            // The second value is the kind of ad request; SongViewCtrl::ClickAD maps 0 to
            // ADRewardType::Song.
            if (!life.expired()) MessageSend::Send(SongMes::SongADClick, {SongID, 0});
        });
    if (iconBtn)
        iconBtn->onClick.AddListener([this, life = life_] {
            if (!life.expired()) Audition();
        });
    if (bg) {
        bg->onClick.AddListener([this, life = life_] {
            if (life.expired()) return;
            if (SongID == SongView::CustomSongID)
                MessageSend::Send(SongMes::CustomItemClick, {currentIndex});
            else
                Audition();
        });
    }
}

// Matches without regard to case and scales 0-255 channels to 0-1: "Simple" gives about (0.278,
// 0.871, 1.0, 1.0). On false, rgba is left unwritten, so the caller must test the result before
// reading it.
bool SongItemView::LevelColor(const std::string& levelType, float rgba[4]) {
    std::string up = levelType;
    std::transform(up.begin(), up.end(), up.begin(), [](unsigned char c) { return std::toupper(c); });
    int r = 0, g = 0, b = 0;
    if (up == "SIMPLE") {
        r = 71, g = 222, b = 255;
    } else if (up == "NORMAL") {
        r = 255, g = 255, b = 35;
    } else if (up == "HARD") {
        r = 255, g = 71, b = 110;
    } else {
        return false;
    }
    rgba[0] = r / 255.0f;
    rgba[1] = g / 255.0f;
    rgba[2] = b / 255.0f;
    rgba[3] = 1.0f;
    return true;
}

void SongItemView::SetData(const SongList& song, int32_t index, int32_t lockKind) {
    currentIndex = index;
    // Set before the calls below, because the preview icon's visibility and SetLanguage depend on
    // the current id.
    SongID = song.id;
    AtlasMgr* atlas = AtlasMgr::Instance();

    if (icon) {
        icon->sprite = song.icon.empty() ? nullptr : atlas->GetSongSprite(song.icon);
        if (!icon->sprite)
            platform::LogWarning(kTag, "song " + std::to_string(song.id) + ": no cover '" + song.icon + "'");
    }
    if (songState) {
        // Effect 3 shares the icon of effect 1: types 1 and 3 both load "01", while 2 loads "02".
        const int32_t effect = song.effectType == 3 ? 1 : song.effectType;
        songState->sprite = atlas->GetSongSprite("0" + std::to_string(effect));
        if (songState->sprite) songState->SetNativeSize();
    }
    if (level) {
        // The sprite is looked up by the level type exactly as the table spells it, whereas the
        // label's word and colour ignore case.
        level->sprite = song.levelType.empty() ? nullptr : atlas->GetMainSprite(song.levelType);
        if (!level->sprite)
            platform::LogWarning(
                kTag, "song " + std::to_string(song.id) + ": no difficulty sprite '" + song.levelType + "'");
    }
    levelType_ = song.levelType;
    if (levelText) {
        levelText->text = LevelWord(levelType_);
        float rgba[4];
        const bool known = LevelColor(song.levelType, rgba);
        // An unknown difficulty goes back to the template colour, so a rebound row does not keep
        // the colour of its previous song.
        const float* c = known ? rgba : levelTemplateColor_;
        levelText->color = {c[0], c[1], c[2], c[3]};
        if (!known)
            platform::LogWarning(
                kTag, "song " + std::to_string(song.id) + ": unknown difficulty '" + song.levelType + "'");
    }
    SetBadge(song.isHot, song.isNew);

    SetButtonState(lockKind, song.unlock_val);
    // Star backgrounds appear just for a playable song; the earned stars are passed on whatever
    // the lock kind.
    SetStars(song.star, lockKind == 0);

    if (name) name->text = song.name;
    if (tips) tips->text = song.author;
    Show(state, !Special(SongID));
    // Must follow the name and author lines: for the import row it replaces both with translated
    // texts.
    SetLanguage();
    if (mask && SongID != 0) {
        // A rebound widget may carry another song's overlay.
        mask->GetNode()->SetActive(false);
    }
}

void SongItemView::SetButtonState(int32_t lockKind, int32_t price) {
    // Without this return an unknown kind would hide the three action buttons and still show the
    // lock.
    if (lockKind < 0 || lockKind > 2) return;
    Show(PlayBtn, lockKind == 0);
    Show(BuyGoldBtn, lockKind == 1);
    Show(ADBtn, lockKind == 2);
    Show(Lock, lockKind != 0);
    Show(Mask, lockKind != 0);
    // The price counts for coin locks alone, so callers that unlock a row can leave it out;
    // goldCost then keeps its earlier value.
    if (lockKind == 1) {
        goldCost = price;
        if (gold) gold->text = std::to_string(price);
    }
}

void SongItemView::SetStarShown(platform::Node* starRoot, bool bgShown, bool fgShown) {
    Show(starRoot->Find("bg"), bgShown);
    Show(starRoot->Find("fg"), fgShown);
}

// Stars fill from the first child on: with three children and stars = 2, children 0 and 1 show
// their foreground and child 2 does not. A count above the number of children lights them all, and
// zero or less lights none.
void SongItemView::SetStars(int32_t stars, bool showBackgrounds) {
    if (!starContent) return;
    int i = 0;
    for (const auto& child : starContent->Children()) {
        SetStarShown(child.get(), showBackgrounds, i < stars);
        ++i;
    }
}

void SongItemView::ResetStarArea() {
    if (starContent) {
        for (const auto& child : starContent->Children()) child->SetLocalScale(1.0f);
    }
    // The layer is hidden by scale and its active flag is not touched, so showing it again means
    // scaling it up.
    if (newStar) newStar->SetLocalScale(0.0f);
}

void SongItemView::SetBadge(int32_t isHot, int32_t isNew) {
    if (!upRightTip) return;
    // Hidden first, so that a row rebound to a song that is neither new nor hot loses the old
    // badge.
    upRightTip->GetNode()->SetActive(false);
    const char* badge = isNew == 1 ? "sole" : isHot == 1 ? "hot" : nullptr;
    if (!badge) return;
    // Remembered for SetLanguage, which has no song data at hand when it writes the word again.
    badgeNew_ = isNew == 1;
    upRightTip->sprite = AtlasMgr::Instance()->GetSongSprite(badge);
    if (upRightTip->sprite) upRightTip->SetNativeSize();
    upRightTip->GetNode()->SetActive(true);
    SetBadgeLabel(upRightTip, badgeNew_);
}

void SongItemView::SetState(bool notPlaying) {
    if (Special(SongID)) return;
    const AuditionState next = notPlaying ? AuditionState::Pause : AuditionState::Play;
    // SongViewCtrl::StopAudition calls this on each created row, so rows already in the wanted
    // state skip the sprite lookup. A fresh row is in None, so its first call does set the icon.
    if (next == auditionState) return;
    auditionState = next;
    if (state) state->sprite = AtlasMgr::Instance()->GetSongSprite(notPlaying ? "play" : "stop");
}

void SongItemView::UpdateMask(float fill) {
    if (!mask) return;
    mask->GetNode()->SetActive(true);
    // Values outside the range are cut: 1.2 becomes 1.0 and -0.1 becomes 0.0.
    mask->fillAmount = std::clamp(fill, 0.0f, 1.0f);
}

void SongItemView::HideMask() { Show(mask, false); }

void SongItemView::Audition() {
    // The state is still not Play while the song is being decoded, so a second tap in that time
    // sends Audition again, not CloseAudition.
    if (auditionState == AuditionState::Play) {
        MessageSend::Send(SongMes::CloseAudition, {SongID});
    } else {
        // Covers the whole icon until the preview starts or is given up; SongPreview then has the
        // overlay hidden.
        if (SongID != 0) UpdateMask(1.0f);
        MessageSend::Send(SongMes::Audition, {SongID});
    }
    if (SongID == 0 || !state) return;
    platform::Node* n = state->GetNode();
    // Ends a bounce still running from an earlier tap, so two tweens do not drive the same scale.
    platform::tween::KillTweensOf(n);
    n->SetLocalScale(1.1f);
    // The icon jumps to 1.1, shrinks to 0.9 and settles at 1.0. The completion step goes through
    // the handle, as the node may be gone by then.
    platform::tween::ScaleTo(n, 0.9f, 0.1f).SetLink(n->Handle()).OnComplete([h = n->Handle()] {
        if (platform::Node* node = h.Get()) platform::tween::ScaleTo(node, 1.0f, 0.05f).SetLink(h);
    });
}

void SongItemView::SetLanguage() {
    LanguageMgr* lang = LanguageMgr::Instance();
    const std::string play = lang->GetString(LanguageID::button_play);
    if (PlayBtnText) PlayBtnText->text = play;
    if (ADBtnText) ADBtnText->text = play;
    if (SongID == 0) {
        if (name) name->text = lang->GetString(LanguageID::custom_title);
        if (tips) tips->text = lang->GetString(LanguageID::import_title);
    }
    // Before the first SetData there is no level type, and the template's text stays.
    if (levelText && !levelType_.empty()) levelText->text = LevelWord(levelType_);
    // badgeNew_ describes the last badge shown, so it means nothing while the badge is hidden.
    if (upRightTip && upRightTip->GetNode()->ActiveSelf()) SetBadgeLabel(upRightTip, badgeNew_);
}
