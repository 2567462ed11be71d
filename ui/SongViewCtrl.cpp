/*
 * Carries out what the song rows ask for: starting a run, buying with coins, watching an ad or
 * previewing. ProcessEvent receives the messages and hands each to a method; results go back to
 * the rows of both tabs and, where it exists, to the results screen. curSongID is the shared link:
 * the play, buy and ad paths set it, and the getters for effect, health, combo and name read it.
 * The view or a single row may be absent at any time, so row updates check for null and the data
 * is changed without them.
 */
#include "ui/SongViewCtrl.h"

#include <algorithm>
#include <array>

#include "economy/CoinsViewCtrl.h"
#include "gameplay/BlockLogic.h"
#include "music/AudioMgr.h"
#include "music/AuditionMgr.h"
#include "music/LoadingMp3Ctrl.h"
#include "music/ShotName.h"
#include "platform/core/Log.h"
#include "save/LogEventDataCtrl.h"
#include "save/SaveStep.h"
#include "save/UserDataCtrl.h"
#include "services/AdvertMgr.h"
#include "services/AnalyticsMgr.h"
#include "ui/AccountViewCtrl.h"
#include "ui/SongPreview.h"

namespace {

constexpr std::string_view kTag = "SongList";

// A message needs both an entry here and a case in ProcessEvent. The size is written out and must
// grow with the list; set too high, it would leave entries with id 0.
constexpr std::array<uint16_t, 12> kIds = {
    MsgId(SongMes::PlaySongClick),   MsgId(SongMes::GoldBuyClick),    MsgId(SongMes::SongADClick),
    MsgId(SongMes::RefeshSong),      MsgId(SongMes::RefeshStar),      MsgId(SongMes::Audition),
    MsgId(SongMes::CloseAudition),   MsgId(SongMes::MainClick),       MsgId(SongMes::NewClick),
    MsgId(SongMes::CustomItemClick), MsgId(SongMes::CustomPlayClick), MsgId(SongMes::OreClick)};

void ButtonSound() { AudioMgr::Instance()->BtnSoun(); }

// The results screen's controller when it exists; the song list never makes one.
AccountViewCtrl* Results() { return AccountViewCtrl::HasInstance() ? AccountViewCtrl::Instance() : nullptr; }

}  // namespace

SongViewCtrl::SongViewCtrl() { UIManager::RegisterView<SongView>(UIView::SongView); }

std::span<const uint16_t> SongViewCtrl::msgIds() const { return kIds; }

void SongViewCtrl::ProcessEvent(const MessageBody& m) {
    // The first value is a song id for most messages but a list index for the two custom ones. A
    // message without a value counts as 0, which the song methods treat as the import row.
    const int id = m.IntAt(0).value_or(0);
    switch (static_cast<SongMes>(m.msgId)) {
        case SongMes::PlaySongClick:
            PlaySong(id);
            break;
        case SongMes::GoldBuyClick:
            GoldBuy(id);
            break;
        case SongMes::SongADClick:
            ClickAD(id, m.IntAt(1).value_or(0));
            break;
        case SongMes::RefeshSong:
        case SongMes::RefeshStar:
            RefeshListData(id);
            break;
        case SongMes::Audition:
            if (id != SongView::CustomSongID) {
                // Clears the running preview and sets the rows back to not playing. Start then
                // finds no current song, so even a tap on the same cover begins a new decode.
                StopAudition(id);
                SongPreview::Instance()->Start(id);
            }
            break;
        case SongMes::CloseAudition:
            // First, so that the menu music comes back.
            SongPreview::Instance()->Stop();
            StopAudition(id);
            break;
        case SongMes::MainClick:
            if (SongView* v = GetSongView()) v->MainClick();
            break;
        case SongMes::NewClick:
            if (SongView* v = GetSongView()) v->NewClick();
            break;
        case SongMes::CustomItemClick:
            CustomItemClick(id);
            break;
        case SongMes::CustomPlayClick:
            CustomPlayClick(id);
            break;
        case SongMes::OreClick:
            OreClick();
            break;
        default:
            break;
    }
}

const std::vector<SongList*>& SongViewCtrl::Songs() {
    // Fetched on first use and kept; an empty result is not remembered, so the next call asks
    // again.
    if (songLis.empty()) songLis = SongListMgr::Instance()->GetData();
    return songLis;
}

void SongViewCtrl::OpenFrom() {
    ViewCtrl::OpenFrom();
    SongView* view = GetSongView();
    if (!view) return;
    std::shared_ptr<ViewBase> shown = View.lock();
    // The lists are built once per view object. If the view was destroyed and made anew, the
    // remembered weak pointer no longer matches the shown one and the rows are built again.
    if (firstOpen || builtView_.lock() != shown) {
        builtView_ = shown;
        view->userData = &UserDataCtrl::Instance()->data();
        view->InitList(Songs());
        firstOpen = false;
        accountSongArr.assign(Songs().size(), AccountSongItem{});
    }
    view->PlayMain();
    // Stars and badges may have changed since the rows were bound, and an already built list is
    // not filled again above.
    RefeshItem();
}

void SongViewCtrl::CloseFrom() {
    ViewCtrl::CloseFrom();
    // Closing the list saves the profile, and so does disposing of it, since DisposeFrom goes
    // through here.
    UserDataCtrl::Instance()->WriteData();
}

void SongViewCtrl::DisposeFrom() { CloseFrom(); }

void SongViewCtrl::SetLanguage() {
    if (SongView* v = GetSongView()) v->SetLanguage();
}

int32_t SongViewCtrl::GetEffectType() { return SongListMgr::Instance()->EffectTypeOf(curSongID); }

int32_t SongViewCtrl::GetBloodCount() {
    // A row that starts a run with no health would end it at the first miss before it began.
    const SongList* song = GetSongData(curSongID);
    // Zero and negative counts become 3, as does a song without a row; a count of 5 stays 5.
    return song && song->bloodCount > 0 ? song->bloodCount : 3;
}

int32_t SongViewCtrl::GetComboCount() {
    const SongList* song = GetSongData(curSongID);
    // Unlike the health count, the row's value is taken as it is, even 0; 50 stands in just for a
    // missing row.
    return song ? song->comboCount : 50;
}

std::string SongViewCtrl::GetSongName() {
    const SongList* song = GetSongData(curSongID);
    return song ? song->name : std::string();
}

// Hands out the table's own row, not a copy: GoldBuy and ADrefesh unlock a song by writing isGet
// through it. The result is null for an unknown id, and the first match wins if ids repeat.
SongList* SongViewCtrl::GetSongData(int32_t id) {
    // Asked on every hit: a walk over the rows, without a list made for it.
    SongListMgr* songs = SongListMgr::Instance();
    for (size_t i = 0, n = songs->Count(); i < n; ++i) {
        if (SongList* song = songs->RowAt(i); song->id == id) return song;
    }
    return nullptr;
}

void SongViewCtrl::PlaySong(int32_t id) {
    if (id == SongView::CustomSongID) return;
    if (id == 0) {
        // The import row starts no run; it merely gets its play button back.
        if (SongItemView* row = GetSongItemByID(0)) row->SetButtonState(0);
        return;
    }
    curSongID = id;
    ButtonSound();
    BlockLogic* blocks = BlockLogic::Instance();
    blocks->ToPalyMp3Id = id;
    LoadingMp3Ctrl::Instance()->SetTitle(false, id, false);
    blocks->PrepareBlockAndSong(id, GameType::Normal);
    // Ends the preview without bringing the menu music back, as a run is about to start.
    StopAudition(id);
}

void SongViewCtrl::GoldBuy(int32_t id) {
    // Neither the import row nor a custom entry is a song to buy.
    if (id == 0 || id == SongView::CustomSongID) return;
    AudioMgr::Instance()->Sound(ShotName::Gold);
    SongList* song = GetSongData(id);
    if (!song) {
        platform::LogWarning(kTag, "buy of song " + std::to_string(id) + " without a table row");
        return;
    }
    const int price = song->unlock_val;
    // The coins and the song reach the disk together; the song shows as owned once they are.
    SaveStep step;
    if (UserDataCtrl::Instance()->BuySong(id, price)) {
        step.Name(fmt::format("{} coins paid for song {}", price, id));
        AnalyticsMgr::Instance()->LoginEvent(
            AnalyticsEvent::Coin_cost,
            {AnalyticsParam::Text(AnalyticsParamName::Coin_cost_type, CoinCostType::Song),
             AnalyticsParam::Integer(AnalyticsParamName::Coin_cost_value, price)});
        // Whatever treats the song as owned waits in this callback, the run included. It keeps the
        // row pointer, so the song table must outlive the save.
        step.Then([this, id, song] {
            curSongID = id;
            BlockLogic* blocks = BlockLogic::Instance();
            blocks->ToPalyMp3Id = id;
            LoadingMp3Ctrl::Instance()->SetTitle(true, id, false);
            blocks->PrepareBlockAndSong(id, GameType::Normal);
            // Cleared before the rows are refreshed, so that a later rebinding also finds the song
            // unlocked.
            song->isGet = 0;
            ShowOwned(id);
            if (AccountViewCtrl* results = Results()) results->RefeshList(id);
        });
    } else {
        // When BuySong refuses, the coin screen opens instead, and curSongID and the row's lock
        // stay as they were.
        CoinsViewCtrl::Instance()->OpenFrom();
    }
    // Runs at once in both outcomes and does not wait for the save.
    StopAudition(id);
}

void SongViewCtrl::ClickAD(int32_t id, int32_t kind) {
    // These two entries have no table song behind them, so curSongID is left alone and the kind is
    // ignored.
    if (id == 0 || id == SongView::CustomSongID) {
        ButtonSound();
        AdvertMgr::Instance()->UserChoseToWatchAd(ADRewardType::Song, id);
        return;
    }
    curSongID = id;
    ButtonSound();
    BlockLogic::Instance()->ToPalyMp3Id = id;
    StopAudition(id);
    ADRewardType type;
    // The kind tells which reward type to request; rows of the song list send 0.
    switch (kind) {
        case 0:
            type = ADRewardType::Song;
            break;
        case 1:
            type = ADRewardType::OverSong;
            break;
        case 2:
            type = ADRewardType::NextSong;
            break;
        default:
            platform::LogWarning(kTag, "ad request of unknown kind " + std::to_string(kind));
            return;
    }
    AdvertMgr::Instance()->UserChoseToWatchAd(type, id);
}

void SongViewCtrl::ShowOwned(int32_t id) {
    SongView* view = GetSongView();
    if (!view) return;
    const int stars = UserDataCtrl::Instance()->GetSongStar(id);
    // A song can have a row in each tab, and either may be null because the lists create just the
    // rows they need.
    for (SongItemView* row : {view->GetMainSongItemByID(id), view->GetNewSongItemByID(id)}) {
        if (!row) continue;
        row->SetButtonState(0);
        row->SetStars(stars, true);
    }
}

void SongViewCtrl::RefeshListData(int32_t id) {
    if (id == 0) {
        if (SongItemView* row = GetSongItemByID(0)) row->SetButtonState(0);
        return;
    }
    // Trusts the profile, not the message: a song the player does not own keeps its lock.
    if (UserDataCtrl::Instance()->data().HasSong(id)) ShowOwned(id);
}

void SongViewCtrl::ADrefesh(int32_t id) {
    // The effective lock kind falls back to isGet when the profile lacks the song, so without this
    // a row bound later would show the ad button again.
    if (SongList* song = GetSongData(id)) song->isGet = 0;
    ShowOwned(id);
}

void SongViewCtrl::OreClick() {
    ButtonSound();
    AdvertMgr::Instance()->UserChoseToWatchAd(ADRewardType::OreOpen, 1);
}

void SongViewCtrl::CustomItemClick(int32_t index) {
    customIndex = index;
    if (SongView* v = GetSongView()) v->curIndex = index;
}

void SongViewCtrl::CustomPlayClick(int32_t index) {
    // A message without a value also arrives as index 0 and therefore starts nothing.
    if (index == 0) return;
    CustomItemClick(index);
    LogEventDataCtrl::Instance()->PlayCustomSong();
}

// Picks up to three song ids for the results screen. Callers must accept fewer, since a short
// table cannot fill the list.
std::vector<int32_t> SongViewCtrl::RefreshAccountSongArr() {
    const std::vector<SongList*>& rows = Songs();
    std::vector<int32_t> ids;
    if (LogEventDataCtrl::Instance()->Data().playCount == 1) {
        // The first results screen suggests the songs after the tutorial's, in table order.
        for (size_t i = 1; i < rows.size() && ids.size() < 3; ++i) ids.push_back(rows[i]->id);
        return ids;
    }
    const UserData& user = UserDataCtrl::Instance()->data();
    // The array may not match the table yet, for instance when the list screen was never opened;
    // the loop below writes by index.
    accountSongArr.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const SongList& song = *rows[i];
        // An owned song counts as lock kind 0 whatever its row says. Each entry is rewritten,
        // because the previous call left the array sorted.
        accountSongArr[i] = {song.id, user.HasSong(song.id) ? 0 : song.isGet, static_cast<int32_t>(i)};
    }
    // Entries that compare equal keep their table order, so the same profile yields the same
    // suggestions.
    std::stable_sort(accountSongArr.begin(), accountSongArr.end());
    for (size_t i = 0; i < accountSongArr.size() && ids.size() < 3; ++i)
        ids.push_back(accountSongArr[i].songID);
    if (ids.size() < 3) platform::LogInfo(kTag, "fewer than three songs to suggest");
    return ids;
}

void SongViewCtrl::UpdateMask(int32_t id, float fill) {
    if (SongView* view = GetSongView()) {
        for (SongItemView* row : {view->GetMainSongItemByID(id), view->GetNewSongItemByID(id)}) {
            if (row) row->UpdateMask(fill);
        }
    }
    if (AccountViewCtrl* results = Results()) results->UpdateMask(id, fill);
}

void SongViewCtrl::HideMask(int32_t id) {
    if (SongView* view = GetSongView()) {
        for (SongItemView* row : {view->GetMainSongItemByID(id), view->GetNewSongItemByID(id)}) {
            if (row) row->HideMask();
        }
    }
    if (AccountViewCtrl* results = Results()) results->HideMask(id);
}

void SongViewCtrl::SetAuditionState(int32_t id, SongItemView::AuditionState state) {
    if (SongView* view = GetSongView()) {
        for (SongItemView* row : {view->GetMainSongItemByID(id), view->GetNewSongItemByID(id)}) {
            // Rows know just playing or not, so both Pause and None arrive as not playing.
            if (row) row->SetState(state != SongItemView::AuditionState::Play);
        }
    }
    if (AccountViewCtrl* results = Results())
        results->SetAuditionState(id, static_cast<AccountListItem::AuditionState>(state));
}

// Resets the created rows of both tabs whatever the id; the id matters just for the -1 case and
// for the results screen.
void SongViewCtrl::StopAudition(int32_t id) {
    // Whatever asks (a run starting, another cover) takes the stage from the preview.
    if (SongPreview::HasInstance()) SongPreview::Instance()->Stop(false);
    if (SongView* view = GetSongView()) {
        for (const auto& [w, row] : view->verticalDic) row->SetState(true);
        for (const auto& [w, row] : view->newVerticalDic) row->SetState(true);
    }
    // Finish clears ClickID for the preview's own song; -1 clears it whichever song it names.
    if (id == -1) AuditionMgr::Instance()->ClickID = -1;
    if (AccountViewCtrl* results = Results()) results->StopAudition(id);
}

void SongViewCtrl::RefeshItem() {
    if (SongView* v = GetSongView()) v->RefeshItem();
}

void SongViewCtrl::RefeshData() {
    if (SongView* v = GetSongView()) v->RefeshData(&UserDataCtrl::Instance()->data());
}

SongItemView* SongViewCtrl::GetSongItemByID(int32_t id) {
    SongView* v = GetSongView();
    // Null means either no view or no created row for the song; callers need not tell the two
    // apart.
    return v ? v->GetSongItemByID(id) : nullptr;
}

SongItemView* SongViewCtrl::GetNewSongItemByID(int32_t id) {
    SongView* v = GetSongView();
    return v ? v->GetNewSongItemByID(id) : nullptr;
}
