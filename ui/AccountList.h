#pragma once
// The results screen's three suggested songs and the next-song bar below them. Built once
// per screen, on the screen's template; rows beyond the template's own are not made.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Node.h"
#include "ui/AccountListItem.h"

namespace platform {
class RectTransform;
class ScrollRect;
class Text;
}  // namespace platform

class AccountList {
  public:
    static constexpr int listCount = 3;

    // Finds the list's widgets under the results template `ui` and wires the bar's buttons.
    explicit AccountList(platform::Node* ui);

    platform::Node* Content = nullptr;  // "Scroll View/Viewport/Content"
    platform::RectTransform* RecContent = nullptr;
    platform::ScrollRect* m_ScrollRect = nullptr;  // "Scroll View"
    std::vector<std::unique_ptr<AccountListItem>> songItemViews;
    int32_t nextSongID = 0;
    // The selected suggestion's effective lock kind.
    int32_t isGet = 0;
    platform::Node* playBtn = nullptr;     // "bottom/NextSong/PlayBtn"
    platform::Node* BuyGoldBtn = nullptr;  // "bottom/NextSong/BuyGoldBtn"
    platform::Node* ADBtn = nullptr;       // "bottom/NextSong/ADBtn"
    platform::Text* nextName = nullptr;    // "bottom/next/nextName"

    // Makes one row per id on the first children of Content (at most listCount, and no more
    // than Content has), fills them and selects the first.
    void Build(const std::vector<int32_t>& songIds);
    // Selects a suggestion for the bar; the same id again does nothing.
    void ClickListBG(int32_t songId);
    // Every row's buttons by its current lock kind, and the bar's.
    void RefeshList(int32_t songId);
    // The bar's buttons: log "Game_next", then the song list's message for nextSongID.
    void ClickNextPlay();
    void ClickNextBuy();
    void ClickNextAD();
    // The row showing that song, or null.
    AccountListItem* FindItem(int32_t songId) const;
    // Puts the bar's texts of the current language.
    void SetLanguage();

  private:
    void ShowBar();
    platform::NodeHandle ui_;
};
