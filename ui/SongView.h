#pragma once
// The song list screen: two tabs ("Main" with the listed songs, "New" with the songs marked
// new), each a recycling list that keeps only the rows its viewport needs, and the ore button.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "config/SongList.h"
#include "ui/ListView.h"
#include "ui/SongItemView.h"

namespace platform {
class Button;
class Node;
class RecyclingList;
class Text;
}  // namespace platform

struct UserData;

class SongView : public ListView {
  public:
    // The custom-song entry's id.
    static constexpr int32_t CustomSongID = -9999;

    std::string _path() const override { return "Prefabs/UI/SongUI/SongView"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::SongView; }
    void InitCommponent() override;

    // Main tab's rows are ListView::lists; the new tab's here.
    std::vector<std::shared_ptr<ItemView>> newList;
    std::unordered_map<platform::Node*, std::shared_ptr<SongItemView>> verticalDic;
    std::unordered_map<platform::Node*, std::shared_ptr<SongItemView>> newVerticalDic;
    std::vector<SongList*> songsData;
    std::vector<SongList*> newSongsData;
    UserData* userData = nullptr;

    platform::Button* MainBtn = nullptr;
    platform::Button* NewBtn = nullptr;
    platform::Text* MainText = nullptr;
    platform::Text* NewText = nullptr;
    platform::Button* oreBtn = nullptr;
    platform::RecyclingList* scrollRect = nullptr;
    platform::RecyclingList* newScrollRect = nullptr;
    platform::Node* viewPort = nullptr;
    platform::Node* newViewPort = nullptr;
    int32_t curIndex = -1;
    bool isFirst = true;
    int32_t length = 0;

    // Builds both lists from the table rows (the main tab lists all rows but the last).
    void InitList(const std::vector<SongList*>& rows);
    // Tab switches; MainClick/NewClick are the tab buttons (with the button sound).
    void PlayMain();
    void MainClick();
    void NewClick();
    // Badges and stars of every created main-tab row again.
    void RefeshItem();
    // The profile read again into the view.
    void RefeshData(UserData* data);
    void SetLanguage();

    // The created row view of a song: main tab first, then the new tab; null when none.
    SongItemView* GetSongItemByID(int32_t id) const;
    SongItemView* GetNewSongItemByID(int32_t id) const;
    SongItemView* GetMainSongItemByID(int32_t id) const;

    // Effective lock kind: 0 when the profile owns the song, else the row's isGet.
    int32_t LockKindOf(const SongList& song) const;
    // The active tab (true: main).
    bool MainActive() const { return mainActive_; }

  private:
    void BindRow(platform::Node* widget, int index, bool newTab);
    void ShowTab(bool main, bool animate);

    bool mainActive_ = true;
};
