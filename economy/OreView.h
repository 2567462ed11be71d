#pragma once
// The ore mine: the hammer strikes the rock on every tap of the tap button; the first free
// strikes of a batch each throw a few coins, the last one scatters ore tokens onto the
// weapon rows. Rows that fill up grant their weapon, presented one at a time.
//
// Children of "Prefabs/UI/GameOver/OreView":
//   bg/Rotate              slowly turning background image
//   bg/List/Item<n>        weapon rows (OreListItem), three in the template
//   bg/DiamonGroup/<n>     flying tokens (DiamonItem), token i belongs to row i
//   bg/TapBtn (+ smash)    the strike button and its "smash" label
//   bg/CloseBtn, bg/BackBtn
//   bg/Gold/num, bg/Gold/AddBtn   the coin balance and its add-coins button
//   bg/GoldFly/num         the coin label of a strike's coin burst
//   bg/Tip/{icon,name,des,new}    the unlock presentation panel

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "config/EquipList.h"
#include "economy/DiamonItem.h"
#include "economy/OreListItem.h"
#include "ui/ViewBase.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

class OreView : public ViewBase {
  public:
    // Strikes and scatter state.
    int curHitNum = 0;                   // strikes used in the current batch
    int randomHitNum = 0;                // free strikes of the batch
    bool tapState = false;               // a strike is in progress
    bool flyState = false;               // a coin burst is flying
    bool closeState = false;             // closing has started
    bool isPlaying = false;              // an unlock presentation is showing
    std::deque<int> animationQueue;      // rows waiting for their unlock presentation
    int tapBtnFlay = 0;                  // sum of the row indexes done with the current scatter
    std::vector<EquipList> oreEquipArr;  // the weapons shown, at most three

    std::vector<std::unique_ptr<OreListItem>> items;   // one per child of the row list
    std::vector<std::unique_ptr<DiamonItem>> diamons;  // one per child of the token group

    platform::Node* rotateBg = nullptr;
    platform::Button* tapBtn = nullptr;
    platform::Image* tapImage = nullptr;
    platform::Node* smash = nullptr;
    platform::Button* closeBtn = nullptr;
    platform::Button* backBtn = nullptr;
    platform::Text* goldNum = nullptr;
    platform::Button* addGoldBtn = nullptr;
    platform::Node* goldFly = nullptr;
    platform::Text* goldFlyNum = nullptr;
    platform::Node* tip = nullptr;
    platform::Image* tipIcon = nullptr;
    platform::Text* tipName = nullptr;
    platform::Text* tipDes = nullptr;
    platform::Node* tipNew = nullptr;
    platform::Text* backText = nullptr;

    std::string _path() const override { return "Prefabs/UI/GameOver/OreView"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::OreView; }
    void InitCommponent() override;

    // Shows the chosen weapons (row i shows weapon i, the rest hidden), the tap button, and
    // starts the background's turn.
    void ShowEquips(std::vector<EquipList> equips);
    // Rows slide in from the right; then a new batch of strikes and the tap button pulses.
    void SlideIn();
    void StopRotate();
    // A new batch: 3 to 6 free strikes.
    void ResetHitNum();
    void OnTapBtn();
    // The hammer hit the rock: a coin burst, or on the last free strike the ore scatter.
    void PlayDiamonListAnimation();
    void PlayDimonAnimation();
    void OnHandleSlideDone(int i);
    // Presents the weapon of row i (queued while another presentation shows).
    void RefreshTipEquip(int i);
    void SetEquipedID(int id);
    void RefreshGold(int gold);
    // Close or back: the closing effect, and the close message 0.8 s later. Once.
    void OnCloseClick();

    // Rows and tokens in use: clamped to what the template holds.
    int RowCount() const { return static_cast<int>(items.size()); }
    bool AllGranted() const;

    // The hammer's strike is over (it may strike again at once, see pendingTap_).
    void OnHammerDone();

  private:
    void RevealRows();
    void PulseTapBtn();
    void PayBurst(int count);
    void EndPresentation(int i);
    void ShowTip(int i);
    // The 3-D rock and hammer drawn or not (their camera draws over the interface).
    static void ShowRockAndHammer(bool on);

    glm::vec2 goldFlyStart_{0.0f};
    glm::vec3 tipIconStart_{0.0f};
    // A coin burst landed while the hammer was still moving: strike when it is back.
    bool pendingTap_ = false;
    int scatterTotal_ = 3;  // what the row indexes add up to once every token is done
};
