#pragma once
// The run's heads-up display: score, combo, coins so far, hearts, song progress with star
// markers, the tap-to-start area and its guide, the pause window, and short hit and miss
// flashes. Its buttons only send messages; the controller does the rest.

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "ui/ViewBase.h"

namespace platform {
class Button;
class Camera;
class Image;
class Slider;
class Text;
}  // namespace platform

class GameRunView : public ViewBase {
  public:
    platform::Text* scoreMesh = nullptr;
    platform::Node* start = nullptr;  // the tap-to-start area
    platform::Image* startImage = nullptr;
    platform::Node* health = nullptr;       // "Health": one heart per child
    std::vector<platform::Image*> healths;  // each heart's "fg" image
    std::vector<glm::vec4> colorArr;        // each heart's authored colour
    platform::Node* hpTrans = nullptr;      // the heart frame
    std::vector<platform::Node*> stars;     // the star markers' "fg" objects
    platform::Node* pbGuide = nullptr;
    platform::Slider* Bar = nullptr;
    platform::Button* pauseBtn = nullptr;
    platform::Node* PauseWind = nullptr;
    platform::Text* continueText = nullptr;
    platform::Text* endText = nullptr;
    platform::Node* guide = nullptr;
    platform::Text* guideText = nullptr;
    platform::Node* hand = nullptr;
    // The tutorial's first seconds: "drag your weapon onto the blocks", with a sliding hand.
    platform::Node* dragHint = nullptr;
    platform::Text* dragHintText = nullptr;
    platform::Node* dragHand = nullptr;
    static constexpr float kDragHintSeconds = 4.0f;
    platform::Node* light = nullptr;
    platform::Node* missLight = nullptr;
    platform::Node* missTrans = nullptr;
    platform::Node* BS_UIEffect_Bar_001 = nullptr;
    platform::Text* doubleHitMesh = nullptr;
    platform::Node* combo = nullptr;
    platform::Button* equipBtn = nullptr;
    platform::Text* gold = nullptr;
    platform::Node* slightRect = nullptr;
    std::vector<platform::Node*> slightArr;
    platform::Camera* uiCamera = nullptr;

    float comboZ = 10.0f;
    float _comboZ = 10.0f;
    float durTime = 0.1f;  // blink step of a lost heart
    platform::Image* bloodImage = nullptr;

    std::string _path() const override { return "Prefabs/UI/GameRun/GameRunView"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::GameRunView; }
    void InitCommponent() override;

    // Hearts 0 … count−1 take their colour; the others are cleared when `clearOthers`.
    void SetHearts(int count, bool clearOthers);
    // The heart at `count` (the one just lost) blinks out.
    void ReduceBlood(int count);
    // Shows the first `star` markers (clamped to the markers that exist).
    void SetStar(int star);
    void SetBar(float value);
    void SetScore(const std::string& text);
    void SetGold(const std::string& text);
    void SetComboText(const std::string& text);
    void ComboDoing();
    void ShowLight();
    void ShowMissLight();
    void SetMissPos(glm::vec3 world);
    void SlightAnimation();
    void SetGuideState(bool state);
    // Shows the drag hint for kDragHintSeconds (then it hides itself), or hides it now.
    void ShowDragHint(bool state);
    bool DragHintShown() const;
    void SetPauseBtn(bool state);
    void ShowPauseWind(bool state);
    bool PauseWindShown() const;
    void HiedText(bool state);
    void ShowEquipClick(bool state);
    void SetBarState(bool state);
    void SetBarEffect(bool state);
    // The start area takes touches again (true) or not.
    void SetStartTouchable(bool state);
    bool StartTouchable() const { return startTouchable_; }
    // Hearts and heart frame at scale 1 (true) or 0.
    void SetHealthVisible(bool state);
    // The start area's rectangle in screen pixels; false when there is none.
    bool StartScreenRect(glm::vec2& min, glm::vec2& max) const;
    // Advances the flashes and the heart blink; they run on the frame step rather than on
    // tweens, so a frame with a miss allocates nothing.
    void Step(float seconds);
    bool LightShown() const { return lightLeft_ > 0.0f; }
    bool MissLightShown() const { return missLeft_ > 0.0f; }
    bool Blinking() const { return bloodIndex_ >= 0; }

  private:
    void OnStartDown();
    bool startTouchable_ = true;
    void FinishBlink();
    float lightLeft_ = 0.0f;  // seconds until the hit flash is parked
    float missLeft_ = 0.0f;   // seconds until the miss flash and marker are parked
    int bloodIndex_ = -1;     // the blinking heart, or −1
    // The sparkles and the combo pop are stepped here, not tweened: they come with every hit,
    // and a hit must not allocate.
    struct Sparkle {
        float time = -1.0f;  // seconds into its pop; below 0 when idle
        float from = 0.0f;   // its scale when the pop began
    };
    std::vector<Sparkle> sparkles_;  // one per child of slightArr
    float comboTime_ = -1.0f;        // seconds into the combo pop; below 0 when idle
    glm::vec3 comboFrom_{0.0f};      // the combo label's rotation when the pop began
    void StepPops(float seconds);
    float bloodTime_ = 0.0f;  // seconds into its blink
    glm::vec4 bloodFrom_{0.0f};
};
