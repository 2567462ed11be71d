#pragma once
// One row of the song list: cover (also the preview button) with its preview icon and
// download overlay, name, artist, corner badge, effect icon, difficulty label, stars, and
// one action button by the song's lock state (play, buy with coins, watch an ad).

#include <cstdint>
#include <memory>
#include <string>

#include "ui/ItemView.h"

namespace platform {
class Button;
class Image;
class Node;
class Text;
}  // namespace platform

struct SongList;

class SongItemView : public ItemView {
  public:
    enum class AuditionState : int32_t { None = 0, Play = 1, Pause = 2 };

    // Finds the row's widgets under `trans` and wires its buttons to the song messages. The
    // buttons do nothing once `life` (the screen's) has expired: the row widget can outlive
    // the row view (and this object) when the screens are reset without being disposed.
    SongItemView(platform::Node* trans, std::weak_ptr<const void> life);

    float selfPosx() const override { return 20.0f; }

    int32_t currentIndex = -1;  // data index in its list
    int32_t SongID = 0;
    int32_t goldCost = 0;
    AuditionState auditionState = AuditionState::None;

    // Widgets under the row widget (null when the template lacks one).
    platform::Button* bg = nullptr;
    platform::Image* icon = nullptr;
    platform::Button* iconBtn = nullptr;
    platform::Image* state = nullptr;
    platform::Image* mask = nullptr;
    platform::Text* name = nullptr;
    platform::Text* tips = nullptr;
    platform::Image* upRightTip = nullptr;
    platform::Button* PlayBtn = nullptr;
    platform::Text* PlayBtnText = nullptr;
    platform::Button* BuyGoldBtn = nullptr;
    platform::Text* gold = nullptr;
    platform::Button* ADBtn = nullptr;
    platform::Text* ADBtnText = nullptr;
    platform::Node* newStar = nullptr;
    platform::Node* starContent = nullptr;  // "star/Scroll View/Viewport/Content"
    platform::Image* songState = nullptr;
    platform::Image* level = nullptr;
    platform::Text* levelText = nullptr;
    platform::Node* Lock = nullptr;
    platform::Node* Mask = nullptr;

    // Fills the row from a table row whose `star` already holds the player's stars; `lockKind`
    // is the effective lock kind (0 play, 1 coins, 2 ad).
    void SetData(const SongList& song, int32_t index, int32_t lockKind);
    // Button state by lock kind; other values leave the buttons as they were.
    void SetButtonState(int32_t lockKind, int32_t price = 0);
    // The star area: backgrounds shown or hidden, the first `stars` foregrounds shown.
    void SetStars(int32_t stars, bool showBackgrounds);
    // Old stars at scale 1, the new-star layer at scale 0.
    void ResetStarArea();
    // Corner badge: "sole" for new (wins), "hot" for hot, else hidden.
    void SetBadge(int32_t isHot, int32_t isNew);
    // Preview icon: not playing shows "play" (Pause), playing shows "stop" (Play). Ignored for
    // the import row and custom entries; setting the state it has does nothing.
    void SetState(bool notPlaying);
    // Download overlay fill (1 − progress); HideMask hides it.
    void UpdateMask(float fill);
    void HideMask();
    // A tap on the cover (or the background of a non-custom row).
    void Audition();
    // The texts of the current language on the buttons (and the import row).
    void SetLanguage();

    // The difficulty label colour for a label, or false for an unknown label.
    static bool LevelColor(const std::string& levelType, float rgba[4]);

  private:
    std::weak_ptr<const void> life_;
    // The label colour the template gives, for labels outside the known three.
    float levelTemplateColor_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // What the badges say, kept to say it again in another language.
    std::string levelType_;
    bool badgeNew_ = false;

    void SetStarShown(platform::Node* starRoot, bool bgShown, bool fgShown);
};
