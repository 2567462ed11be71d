#pragma once
// One suggestion row of the results screen, built on one child of the list's content: cover,
// badge, name, artist, effect icon, difficulty label, stars and the play, coin or
// advertisement button of its lock kind. It looks and behaves like a song list row.

#include <cstdint>
#include <vector>

#include "platform/scene/Node.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

class AccountListItem {
  public:
    enum class AuditionState : int32_t { None = 0, Play = 1, Pause = 2 };

    // Difficulty label colours, 0 to 255 per channel, opaque.
    static constexpr uint8_t simpleColor[3] = {71, 222, 255};
    static constexpr uint8_t normalColor[3] = {255, 255, 35};
    static constexpr uint8_t hardColor[3] = {255, 71, 110};

    // Finds the row's widgets under `row`; the list wires its buttons to the Click calls.
    AccountListItem(platform::Node* row, int32_t index);

    int32_t currentIndex = 0;
    int32_t SongID = 0;
    int32_t goldCost = 0;
    AuditionState auditionState = AuditionState::None;

    platform::Button* bg = nullptr;
    platform::Image* icon = nullptr;
    platform::Image* iconState = nullptr;  // "icon/state": play or stop
    platform::Image* iconMask = nullptr;   // "icon/mask": download overlay, radial fill
    platform::Text* name = nullptr;
    platform::Image* upRightTip = nullptr;
    platform::Text* tips = nullptr;  // artist
    platform::Node* PlayBtn = nullptr;
    platform::Node* BuyGoldBtn = nullptr;
    platform::Text* goldText = nullptr;  // "BuyGoldBtn/gold"
    platform::Node* ADBtn = nullptr;
    platform::Text* playText = nullptr;    // "PlayBtn/Text"
    platform::Text* adText = nullptr;      // "ADBtn/Text"
    std::vector<platform::Node*> starBgs;  // "bg" of each star
    std::vector<platform::Node*> starFgs;  // "fg" of each star
    platform::Node* oldStar = nullptr;     // "star/Scroll View"
    platform::Node* newStar = nullptr;     // "star/newStar"
    platform::Image* songState = nullptr;  // effect icon
    platform::Image* level = nullptr;
    platform::Text* levelText = nullptr;
    platform::Node* lockObj = nullptr;
    platform::Node* maskObj = nullptr;

    // Fills the row from the song's table row and the profile. A missing row is logged and
    // leaves the template's look.
    void SetData(int32_t songId);
    // Shows the button of the song's current lock kind (and the stars when owned).
    void RefeshButton();
    // The effective lock kind: 0 owned (or free), 1 coins, 2 advertisement.
    int32_t LockKind() const;

    // Preview feedback.
    void UpdateMask(float fill);
    void HideMask();
    void SetAuditionState(AuditionState state);

    // The background: toggles the song's preview, then selects the row (message 59).
    void ClickBg();
    // The row's buttons: the song list's play, coin and advertisement messages.
    void ClickPlay();
    void ClickBuy();
    void ClickAD();

    platform::Node* Row() const { return row_.Get(); }

  private:
    void PulseState();

    platform::NodeHandle row_;
};
