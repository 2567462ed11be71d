/*
 * Ties two recycling lists, one per tab, to rows of the song table. InitCommponent finds the
 * widgets and hooks each list's onBind to BindRow. InitList then stores the rows and sets the
 * counts, and from there the lists ask for rows by widget and index. BindRow keeps one row view
 * per widget and refills it as the widget moves to another song, so a row view stands for a song
 * only until its next bind. Set userData before InitList, because binding reads ownership and
 * stars from it; while it is null, no song counts as owned.
 */
#include "ui/SongView.h"

#include "config/LanguageMgr.h"
#include "frame/CommonComs.h"
#include "frame/Messages.h"
#include "music/AudioMgr.h"
#include "music/AuditionMgr.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RecyclingList.h"
#include "platform/uikit/Text.h"
#include "save/UserData.h"

namespace {

constexpr std::string_view kTag = "SongView";
constexpr float kParkedX = -5000.0f;

}  // namespace

platform::Node* SongView::_root() const { return CommonComs::MainUIRoot; }

void SongView::InitCommponent() {
    // The lists' handlers find the view gone once it is (their widgets may stay a while).
    MainBtn = FindCom<platform::Button>("Switch/Main");
    NewBtn = FindCom<platform::Button>("Switch/New");
    MainText = FindCom<platform::Text>("Switch/Main/Text");
    NewText = FindCom<platform::Text>("Switch/New/Text");
    oreBtn = FindCom<platform::Button>("Switch/bg/OreBtn");
    scrollRect = FindCom<platform::RecyclingList>("SongList");
    newScrollRect = FindCom<platform::RecyclingList>("NewSongList");
    viewPort = Find("SongList/Viewport");
    newViewPort = Find("NewSongList/Viewport");
    // The tab buttons only send messages; SongViewCtrl::ProcessEvent receives them and calls
    // MainClick or NewClick on this view.
    WireButton("Switch/Main", MsgId(SongMes::MainClick));
    WireButton("Switch/New", MsgId(SongMes::NewClick));
    WireButton("Switch/bg/OreBtn", MsgId(SongMes::OreClick));
    if (scrollRect) {
        SetScrollView(scrollRect->GetNode());
        SetContent(Find("SongList/Viewport/Content"));
        SetRecContent(Find("SongList/Viewport/Content"));
        scrollRect->onBind.AddListener([this, life = LifeToken()](platform::Node* w, int i) {
            if (!life.expired()) BindRow(w, i, false);
        });
    }
    if (newScrollRect)
        newScrollRect->onBind.AddListener([this, life = LifeToken()](platform::Node* w, int i) {
            if (!life.expired()) BindRow(w, i, true);
        });
}

// Keeps the pointers without owning the rows, so the table must outlive the view. The two tabs
// index different vectors: with ten rows, two of them new, the main tab counts nine and the new
// tab two. A last row marked new still appears in the new tab.
void SongView::InitList(const std::vector<SongList*>& rows) {
    songsData = rows;
    length = static_cast<int32_t>(songsData.size());
    newSongsData.clear();
    for (SongList* song : songsData) {
        if (song->isNew == 1) newSongsData.push_back(song);
    }
    // The table's last row is left out of the main tab.
    if (scrollRect) scrollRect->SetTotalCount(length > 0 ? length - 1 : 0);
    if (newScrollRect) newScrollRect->SetTotalCount(static_cast<int>(newSongsData.size()));
}

// Ownership beats the table: a row with isGet 2 gives 0 once the profile has the song.
int32_t SongView::LockKindOf(const SongList& song) const {
    if (userData && userData->HasSong(song.id)) return 0;
    return song.isGet;
}

void SongView::BindRow(platform::Node* widget, int index, bool newTab) {
    const std::vector<SongList*>& data = newTab ? newSongsData : songsData;
    if (!widget || index < 0 || index >= static_cast<int>(data.size())) return;
    auto& dic = newTab ? newVerticalDic : verticalDic;
    // The first lookup of a widget inserts an empty pointer, which the reference then fills in
    // place. Later binds reuse that row view, so the buttons, wired in its constructor, are not
    // wired again for each song shown.
    std::shared_ptr<SongItemView>& row = dic[widget];
    if (!row) {
        row = std::make_shared<SongItemView>(widget, LifeToken());
        (newTab ? newList : lists).push_back(row);
    }
    SongList& song = *data[index];
    // Named for its song, so that a scripted tap finds a song's row by path.
    widget->SetName("Song" + std::to_string(song.id));
    // Written into the shared table row because SetData takes the stars from there; this must come
    // before that call.
    song.star = userData && userData->HasSong(song.id) ? userData->GetSongStar(song.id) : 0;
    row->SetData(song, index, LockKindOf(song));
    // A reused widget still shows the preview icon of its previous song, so the icon is set on
    // every bind. With ClickID 12, song 12 gets false (playing) and other songs get true.
    row->SetState(song.id != AuditionMgr::Instance()->ClickID);
}

// Switches tabs by position: the chosen viewport goes to x 0 and the other to kParkedX. The active
// tab's own button is disabled, so it can't be pressed again until the other tab is shown.
void SongView::ShowTab(bool main, bool animate) {
    mainActive_ = main;
    if (MainBtn) MainBtn->SetInteractable(!main);
    if (NewBtn) NewBtn->SetInteractable(main);
    platform::Node* on = main ? viewPort : newViewPort;
    platform::Node* off = main ? newViewPort : viewPort;
    // Through the rectangle: the layout would put a bare local position back.
    for (auto [node, x] : {std::pair{on, 0.0f}, std::pair{off, kParkedX}}) {
        if (!node) continue;
        if (auto* rect = node->GetComponent<platform::RectTransform>())
            rect->SetAnchoredPosition({x, 0.0f});
        else
            node->SetLocalPosition({x, 0.0f, 0.0f});
    }
    platform::RecyclingList* onList = main ? scrollRect : newScrollRect;
    platform::RecyclingList* offList = main ? newScrollRect : scrollRect;
    if (onList) onList->SetUpdating(true);
    if (offList) offList->SetUpdating(false);
    if (animate) PlayListAnmation(main ? &lists : &newList);
}

void SongView::PlayMain() {
    // The very first showing after creation does not slide in.
    ShowTab(true, !isFirst);
    isFirst = false;
}

void SongView::MainClick() {
    AudioMgr::Instance()->BtnSoun();
    ShowTab(true, true);
}

void SongView::NewClick() {
    AudioMgr::Instance()->BtnSoun();
    ShowTab(false, true);
}

// Covers created rows of the main tab only. The index check skips rows never bound or left beyond
// a shorter table. The star area is reset first, so a song the profile lacks ends with the reset
// state and no SetStars call.
void SongView::RefeshItem() {
    for (const auto& [widget, row] : verticalDic) {
        if (row->currentIndex < 0 || row->currentIndex >= static_cast<int>(songsData.size())) continue;
        const SongList& song = *songsData[row->currentIndex];
        row->SetBadge(song.isHot, song.isNew);
        row->ResetStarArea();
        if (userData && userData->HasSong(row->SongID))
            row->SetStars(userData->GetSongStar(row->SongID), true);
    }
}

// The pointer is stored before the refresh, so a row bound during it reads the new profile.
void SongView::RefeshData(UserData* data) {
    userData = data;
    if (scrollRect) scrollRect->RefreshCells();
    if (newScrollRect) newScrollRect->RefreshCells();
}

void SongView::SetLanguage() {
    LanguageMgr* lang = LanguageMgr::Instance();
    if (MainText) MainText->text = lang->GetString(LanguageID::music_main);
    if (NewText) NewText->text = lang->GetString(LanguageID::music_new);
    for (const auto& [w, row] : verticalDic) row->SetLanguage();
    for (const auto& [w, row] : newVerticalDic) row->SetLanguage();
}

SongItemView* SongView::GetMainSongItemByID(int32_t id) const {
    for (const auto& [w, row] : verticalDic) {
        if (row->SongID == id) return row.get();
    }
    return nullptr;
}

SongItemView* SongView::GetNewSongItemByID(int32_t id) const {
    for (const auto& [w, row] : newVerticalDic) {
        if (row->SongID == id) return row.get();
    }
    return nullptr;
}

// A new song can have a row in both tabs, and this returns only the main one. Code that must
// update both asks for each tab separately.
SongItemView* SongView::GetSongItemByID(int32_t id) const {
    if (SongItemView* row = GetMainSongItemByID(id)) return row;
    return GetNewSongItemByID(id);
}
