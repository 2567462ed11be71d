#pragma once
// The main menu: a top bar (coins with the get-more button "Gold", the daily sign-in "SingIn"
// with its day and a mark while a claim is due, the ad gift "Gift" with its counter,
// "Setting", "ADBtn", the hammer decoration) and a bottom bar with the two page buttons
// "Music" and "Equip", each with its highlight. Lives on the main root.

#include <glm/glm.hpp>

#include <string>

#include "ui/ViewBase.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

class MainView : public ViewBase {
  public:
    // Gift rewards left in this launch; the view is made once, so this counts per launch.
    int giftNumber = 5;

    platform::Node* goldIcon = nullptr;
    platform::Text* goldText = nullptr;
    platform::Node* gift = nullptr;
    platform::Text* giftCount = nullptr;
    platform::Node* effect = nullptr;  // "Top/BT_UIEF_UIHammer_001"
    glm::vec3 effectPos{0.0f};         // the decoration's own place
    platform::Button* musicBtn = nullptr;
    platform::Button* equipBtn = nullptr;
    platform::Image* musicBG = nullptr;
    platform::Image* equipBG = nullptr;
    platform::Text* singInTitle = nullptr;  // "Top/SingIn/Title": the word for day
    platform::Text* singInDay = nullptr;    // "Top/SingIn/Day": the day of the ladder it shows
    platform::Node* singInDue = nullptr;    // "Top/SingIn/redPoint": a claim is due

    std::string _path() const override { return "Prefabs/UI/MainUI/MainView"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::MainView; }
    void InitCommponent() override;

    // Page buttons: highlight the pressed one and send its message.
    void MusicClick();
    void EquipClick();
    // Shows "Music" as the active page without sending anything.
    void ShowMusicActive();

    // The coin counter: counts towards `target` over a short time, never jumping silently.
    void SetGold(int target);
    // The number shown this frame (counts while a count-up runs).
    int ShownGold() const { return shownGold_; }
    int TargetGold() const { return targetGold_; }

    // The sign-in button: the day of the ladder (1..7) and whether its claim is still due.
    void SetSingIn(int day, bool due);

    // The gift counter; hidden at 0 or below.
    void SetGiftNumber(int number);
    // The decoration at its place (true) or out of sight at x = −5000.
    void SetEffectState(bool on);

  private:
    void StepGold(float seconds);
    int shownGold_ = 0;
    int targetGold_ = 0;
    float fromGold_ = 0.0f;
    float goldElapsed_ = 0.0f;
    bool counting_ = false;
};
