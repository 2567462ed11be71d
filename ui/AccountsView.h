#pragma once
// The results screen: coins, stars, score and hit statistics of the run just ended, the song
// header, three suggested songs, and the replay, back and key buttons.

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "ui/AccountList.h"
#include "ui/ViewBase.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

class AccountsView : public ViewBase {
  public:
    platform::Text* goldText = nullptr;     // "OverGold/goldText"
    platform::Button* addBtn = nullptr;     // "OverGold"
    std::vector<platform::Node*> Stars;     // "fg" of each child of "Star"
    std::vector<platform::Image*> starBgs;  // each child of "Star"
    platform::Node* keys_trans = nullptr;   // "keys"
    platform::Button* RewardBtn = nullptr;  // "bottom/RewardBtn"
    platform::Button* ReStart = nullptr;    // "bottom/ReStart"
    platform::Image* ReStartImage = nullptr;
    platform::Text* songName = nullptr;        // "spectre"
    platform::Text* AuthorText = nullptr;      // "AuthorBtn/Author"
    platform::Image* songImage = nullptr;      // "bg/songIcon"
    platform::Text* bestScore = nullptr;       // "bg/bestScore"
    platform::Text* Sorce = nullptr;           // "Sorce"
    platform::Text* diamonText = nullptr;      // "songLines/diamonds/value"
    platform::Text* comboText = nullptr;       // "songLines/combo/value"
    platform::Text* blockCountText = nullptr;  // "songLines/prefect/value"
    platform::Text* rewardText = nullptr;      // "bottom/RewardBtn/Text"
    platform::Text* reStartText = nullptr;     // "bottom/ReStart/Text"
    std::unique_ptr<AccountList> accountList;
    // Where the coin fly-in starts, in canvas coordinates.
    glm::vec2 GoldShowPos{0.0f, 0.0f};

    std::string _path() const override { return "Prefabs/UI/GameOver/AccountsView"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::AccountsView; }
    void InitCommponent() override;

    // Shows `count` earned stars: slot i pops in 0.5 × i s later; the rest show their
    // backgrounds. The pops of a disposed screen do nothing.
    void GetStar(int count);
    static constexpr float kCountUpSeconds = 0.6f;

    // The coin total, at once (a count-up still running is dropped).
    void SetGold(int total);
    void SetGain(int coins);
    // The run's coins count up from +0 and the total from before the reward, in
    // kCountUpSeconds; the texts end on "+gain" and "total".
    void CountUp(int gain, int total);
    void SetSongHeader(int songId);
    // "NEW BEST SCORE:N" only when this run set it; else the stored best as it stands.
    void SetBestScore(int best, bool newBest);
    void SetScore(int score);
    void SetStatistics(int combo, int blocks);
    void ShowReStart(bool show);
    void SetRewardUsable(bool usable);
    // Right-to-left languages read the statistics lines from the right: icon, label, value
    // change sides.
    void MirrorLines(bool rightToLeft);

  private:
    bool linesMirrored_ = false;
};
