/*
 * Fills the results screen's suggestion rows and keeps the bar below them in step with the
 * selected one. The constructor looks up the widgets and wires the buttons once; Build then puts
 * new songs into the existing rows and selects the first. A selection goes through ClickListBG to
 * ShowBar, which picks the bar's button by lock kind and ends in SetLanguage for the texts. Button
 * clicks only send messages, and RefeshList redraws rows and bar once ownership has changed.
 */
#include "ui/AccountList.h"

#include <algorithm>
#include <string>

#include "config/LanguageMgr.h"
#include "config/SongList.h"
#include "frame/IEnumeratorMgr.h"
#include "frame/MessageCtrl.h"
#include "frame/Messages.h"
#include "gameplay/BlockLogic.h"
#include "platform/core/Log.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/ScrollRect.h"
#include "platform/uikit/Text.h"
#include "services/AnalyticsMgr.h"
#include "ui/SongViewCtrl.h"

namespace {

constexpr std::string_view kTag = "AccountList";

void Show(platform::Node* n, bool on) {
    if (n) n->SetActive(on);
}

void OnClick(platform::Node* n, std::function<void()> cb) {
    if (auto* b = n ? n->GetComponent<platform::Button>() : nullptr) b->onClick.AddListener(std::move(cb));
}

std::string SongName(int32_t id) {
    const SongList* song = SongListMgr::Instance()->GetSong(id);
    return song ? song->name : std::string();
}

// The event names the song the player is on, not the suggestion they move to.
void LogNext() { AnalyticsMgr::Instance()->LoginEvent(AnalyticsEvent::Game_next, AnalyticsMgr::SongParams()); }

}  // namespace

// A missing widget leaves its pointer null, which the other methods test before use. The callbacks
// capture this, so the object must stay at its address for as long as the buttons can be clicked,
// and a second list on the same template would add a second set of listeners.
AccountList::AccountList(platform::Node* ui) {
    if (!ui) return;
    ui_ = ui->Handle();
    Content = ui->Find("Scroll View/Viewport/Content");
    if (Content) RecContent = Content->GetComponent<platform::RectTransform>();
    if (platform::Node* scroll = ui->Find("Scroll View"))
        m_ScrollRect = scroll->GetComponent<platform::ScrollRect>();
    playBtn = ui->Find("bottom/NextSong/PlayBtn");
    BuyGoldBtn = ui->Find("bottom/NextSong/BuyGoldBtn");
    ADBtn = ui->Find("bottom/NextSong/ADBtn");
    if (platform::Node* n = ui->Find("bottom/next/nextName")) nextName = n->GetComponent<platform::Text>();
    // Each row's buttons are wired once and act on whichever suggestion the row holds.
    const size_t rows = Content ? std::min(Content->ChildCount(), static_cast<size_t>(listCount)) : 0;
    for (size_t i = 0; i < rows; ++i) {
        platform::Node* row = Content->Children()[i].get();
        // Looks the row up at click time, since Build replaces the item objects; a row without a
        // song yields null and its click does nothing.
        const auto item = [this, i]() -> AccountListItem* {
            return i < songItemViews.size() ? songItemViews[i].get() : nullptr;
        };
        OnClick(row->Find("PlayBtn"), [item] {
            if (AccountListItem* it = item()) it->ClickPlay();
        });
        OnClick(row->Find("BuyGoldBtn"), [item] {
            if (AccountListItem* it = item()) it->ClickBuy();
        });
        OnClick(row->Find("ADBtn"), [item] {
            if (AccountListItem* it = item()) it->ClickAD();
        });
        OnClick(row->Find("bg"), [item] {
            if (AccountListItem* it = item()) it->ClickBg();
        });
    }
    OnClick(playBtn, [this] { ClickNextPlay(); });
    OnClick(BuyGoldBtn, [this] { ClickNextBuy(); });
    OnClick(ADBtn, [this] { ClickNextAD(); });
}

void AccountList::Build(const std::vector<int32_t>& songIds) {
    songItemViews.clear();
    const size_t rows = Content ? Content->ChildCount() : 0;
    // Five ids on a template with three rows give 3, and the last two are dropped with a warning;
    // two ids give 2, and the third row is hidden below.
    const size_t count = std::min({songIds.size(), static_cast<size_t>(listCount), rows});
    if (count < songIds.size()) {
        platform::Logf(platform::LogLevel::Warning, kTag, "{} suggestions for {} rows; the rest are left out",
                       songIds.size(), count);
    }
    for (size_t i = 0; Content && i < rows; ++i) Show(Content->Children()[i].get(), i < count);
    for (size_t i = 0; Content && i < count; ++i) {
        auto item = std::make_unique<AccountListItem>(Content->Children()[i].get(), static_cast<int32_t>(i));
        item->SetData(songIds[i]);
        songItemViews.push_back(std::move(item));
    }
    // Forgets the old selection first; otherwise ClickListBG would return early when the new first
    // song is the one selected before, and the bar would keep its old state.
    nextSongID = 0;
    if (!songItemViews.empty()) {
        ClickListBG(songItemViews.front()->SongID);
    } else {
        Show(playBtn, false);
        Show(BuyGoldBtn, false);
        Show(ADBtn, false);
        if (nextName) nextName->text.clear();
    }
    if (RecContent) RecContent->SetAnchoredPositionY(0.0f);
    if (m_ScrollRect) {
        // The scroll view would drag the content back on the first frames; it rests a moment.
        m_ScrollRect->SetEnabled(false);
        if (IEnumeratorMgr* jobs = IEnumeratorMgr::Instance()) {
            // Captures a node handle instead of m_ScrollRect, because the screen may be gone 0.3 s
            // later and the handle then gives null.
            jobs->InvokeCall(0.3f, [h = m_ScrollRect->GetNode()->Handle()] {
                if (platform::Node* n = h.Get()) {
                    if (auto* s = n->GetComponent<platform::ScrollRect>()) s->SetEnabled(true);
                }
            });
        }
    }
}

void AccountList::ClickListBG(int32_t songId) {
    if (songId == nextSongID) return;
    nextSongID = songId;
    ShowBar();
}

void AccountList::ShowBar() {
    const AccountListItem* item = FindItem(nextSongID);
    isGet = item ? item->LockKind() : 0;
    Show(playBtn, isGet == 0);
    Show(BuyGoldBtn, isGet == 1);
    Show(ADBtn, isGet == 2);
    if (isGet == 1) {
        const SongList* song = SongListMgr::Instance()->GetSong(nextSongID);
        platform::Node* gold = BuyGoldBtn ? BuyGoldBtn->Find("gold") : nullptr;
        if (auto* t = gold ? gold->GetComponent<platform::Text>() : nullptr) {
            t->text = std::to_string(song ? song->unlock_val : 0);
        }
    }
    SetLanguage();
}

void AccountList::SetLanguage() {
    LanguageMgr* lang = LanguageMgr::Instance();
    if (nextName && nextSongID != 0) {
        nextName->text = lang->GetString(LanguageID::check_next) + ": " + SongName(nextSongID);
    }
    const std::string play = lang->GetString(LanguageID::button_play);
    // The advertisement button carries the play label too; the coin button shows its price
    // instead, set in ShowBar.
    for (platform::Node* btn : {playBtn, ADBtn}) {
        platform::Node* label = btn ? btn->Find("Text") : nullptr;
        if (auto* t = label ? label->GetComponent<platform::Text>() : nullptr) t->text = play;
    }
}

// The id is ignored: every row is redrawn. The bar goes through ShowBar directly because
// ClickListBG would return on the unchanged id; a coin song just bought goes from kind 1 to 0, and
// its buy button gives way to play.
void AccountList::RefeshList(int32_t /*songId*/) {
    for (auto& item : songItemViews) item->RefeshButton();
    if (nextSongID != 0) ShowBar();
}

void AccountList::ClickNextPlay() {
    LogNext();
    MessageSend::Send(SongMes::PlaySongClick, {nextSongID});
}

void AccountList::ClickNextBuy() {
    LogNext();
    MessageSend::Send(SongMes::GoldBuyClick, {nextSongID});
}

// The second number is 2 here and 1 in AccountListItem::ClickAD, so the receiver can tell the bar
// from a row.
void AccountList::ClickNextAD() {
    LogNext();
    MessageSend::Send(SongMes::SongADClick, {nextSongID, 2});
}

// The pointer is borrowed and lasts only until the next Build clears the rows.
AccountListItem* AccountList::FindItem(int32_t songId) const {
    for (const auto& item : songItemViews) {
        if (item->SongID == songId) return item.get();
    }
    return nullptr;
}
