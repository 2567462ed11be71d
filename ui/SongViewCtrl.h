#pragma once
// The song screen's controller: it opens the song list, handles its messages (play, buy, ad
// unlock, previews, custom entries, the ore button) and answers what the run and the results
// screen ask about the current song and the suggested songs.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "config/SongList.h"
#include "ui/AccountSongItem.h"
#include "ui/SongItemView.h"
#include "ui/SongView.h"
#include "ui/ViewCtrl.h"

class SongViewCtrl : public ViewCtrl<SongViewCtrl> {
  public:
    SongViewCtrl();

    UIView _UIType() const override { return UIView::SongView; }
    std::span<const uint16_t> msgIds() const override;
    void ProcessEvent(const MessageBody& message) override;

    // The song table rows, fetched on first use and kept.
    std::vector<SongList*> songLis;
    // The lists are built on the first open only.
    bool firstOpen = true;
    // The song last chosen for play, buy or advertisement: the current song below.
    int32_t curSongID = 0;
    // Work array for the suggestions, sized to the table.
    std::vector<AccountSongItem> accountSongArr;
    // List index of the last custom entry touched.
    int32_t customIndex = -1;

    void OpenFrom() override;
    // Hides the list and writes the player profile.
    void CloseFrom() override;
    // The song list is never destroyed: the same as CloseFrom.
    void DisposeFrom() override;
    void SetLanguage() override;

    // The current song's theme 1 to 4; 1 without a row or with a theme outside that range.
    int32_t GetEffectType();
    // Health at the start of a run; 3 without a row.
    int32_t GetBloodCount();
    // One health back at every multiple of this combo; 50 without a row, 0 never.
    int32_t GetComboCount();
    // The current song's name; empty without a row.
    std::string GetSongName();
    // The first row with that id in table order, or null.
    SongList* GetSongData(int32_t id);

    // Message handlers.
    void PlaySong(int32_t id);
    void GoldBuy(int32_t id);
    // kind 0: a song-list row, 1: a results suggestion, 2: the results' next song.
    void ClickAD(int32_t id, int32_t kind);
    void RefeshListData(int32_t id);
    void OreClick();
    void CustomItemClick(int32_t index);
    void CustomPlayClick(int32_t index);

    // The three songs suggested on the results screen (fewer when the table is shorter).
    std::vector<int32_t> RefreshAccountSongArr();
    // A song unlocked by an ad: its row shows the play button, its table row becomes free.
    void ADrefesh(int32_t id);
    // Preview manager calls; each applies to the song's rows in both tabs and is forwarded to
    // the results screen.
    void UpdateMask(int32_t id, float fill);
    void HideMask(int32_t id);
    void SetAuditionState(int32_t id, SongItemView::AuditionState state);
    // Every row to the not-playing preview state; −1 also clears the clicked song.
    void StopAudition(int32_t id);
    void RefeshItem();
    void RefeshData();
    SongItemView* GetSongItemByID(int32_t id);
    SongItemView* GetNewSongItemByID(int32_t id);

    SongView* GetSongView() const { return ViewAs<SongView>(); }

  private:
    // The view whose lists were built; a view made again (after the screens were reset)
    // builds its lists as on the first open.
    std::weak_ptr<ViewBase> builtView_;

    // The table rows, fetched once.
    const std::vector<SongList*>& Songs();
    // Switches the song's created rows (both tabs) to the play button with its stars.
    void ShowOwned(int32_t id);
};
