#pragma once
// The main menu's background: the two full-screen images the boot places on the main root,
// the moving decoration over them and the menu music. A plain singleton, not a screen.

#include <memory>

#include "frame/Singleton.h"
#include "music/BuiltInMusic.h"
#include "ui/MainBGEffect.h"

class MainBGViewCtrl : public Utils::Singleton<MainBGViewCtrl> {
  public:
    // The built-in clip the menu plays.
    static constexpr int kMenuSongId = 0;

    MainBGViewCtrl();

    // Shows the images, empties the 3-D scene, starts the decoration and, unless the tutorial
    // runs or the settings screen is open, the menu music.
    void Open();
    // Hides the images and stops the decoration.
    void Close();
    // Plays the menu music (the kept clip, or decoded again; started only while in the menu).
    void PlayBGMusic();
    // Both images take the main atlas's background sprite "bg<index>".
    void ChangeSprite(int index);
    // Kept for callers; has no effect.
    void SetAlpha(float) {}

    MainBGEffect* mainBGEffect() const { return mainBGEffect_.get(); }
    // The menu music once decoded (empty once the job runner released it).
    std::shared_ptr<platform::AudioClip> BGClip() const { return music_.Clip(); }
    bool IsOpen() const { return open_; }
    // True once the background images have their sprite.
    bool HasSprite() const;

  private:
    void BuildEffect();
    const void* builtOn_ = nullptr;  // the background image the decoration hangs under
    std::shared_ptr<MainBGEffect> mainBGEffect_;
    BuiltInMusic music_{kMenuSongId};
    bool open_ = false;
};
