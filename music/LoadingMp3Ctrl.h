#pragma once
// The song-loading screen's controller: opens the notice while a song is fetched, fills its
// progress bar and reports a failed fetch. It holds what the screen shows (title, bar value,
// close button) for the view to draw.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "frame/MessageCtrl.h"
#include "frame/Singleton.h"

class LoadingMp3Ctrl final : public Utils::Singleton<LoadingMp3Ctrl>, public IEventLister {
  public:
    static constexpr int32_t _UIType = 18;  // the LoadingMp3View screen
    static constexpr const char* LoadingText = "The song is loading";
    static constexpr const char* FailText = "Network link failure";

    // Registers its message and its per-frame step.
    LoadingMp3Ctrl();

    // Only on the menus (Wind) and the results (Account): opens the screen for the song,
    // with the failure text when LoadFail.
    void SetTitle(bool net, int showLoadingSongId, bool LoadFail);
    void OpenFrom();
    void CloseFrom();
    // The screen goes away; the next Instance is a fresh controller.
    void DisposeFrom();

    std::span<const uint16_t> msgIds() const override { return kIds; }
    void ProcessEvent(const MessageBody& message) override;

    // One Share tick while open.
    void Tick(float elapsedMs);
    // The bar's text: the value × 100 rounded down, then "%".
    std::string ProgressText() const;

    bool netloading = false;
    bool closeByHand = false;  // the player closed the screen
    int ShowLoadingSongId = 0;
    bool localLoad = false;
    bool IsOpen = false;
    inline static bool showClose = true;
    float timer = 0.0f;  // seconds since opening
    float allTime = 10.0f;
    bool NetWork = true;
    float closeTime = 10.0f;  // seconds until the close button shows

    // What the screen shows.
    std::string title;
    float progress = 0.0f;
    bool closeShown = false;

  private:
    // The bar's value for this frame.
    void Step();
    static constexpr std::array<uint16_t, 1> kIds{MsgId(LoadMp3Mes::LoadMp3Close)};
    // Counts openings, so that the close-button call of an earlier opening does nothing.
    int openSerial_ = 0;
};
