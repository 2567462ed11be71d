#pragma once
// The audio timing screen: the player taps along to a steady click track; the median of the
// taps against the clicks becomes the audio offset (stored at once, used by the next frame's
// song clock). Too few or too uneven taps say "try again" and store nothing. The visual offset
// steps by 5 ms and is stored on every press; the preview block falls onto the line on each
// click as the run would draw it.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "frame/Messages.h"
#include "platform/audio/AudioClip.h"
#include "ui/TimingCalibration.h"
#include "ui/TimingView.h"
#include "ui/ViewCtrl.h"

class TimingViewCtrl : public ViewCtrl<TimingViewCtrl> {
  public:
    static constexpr int kVisualStepMs = 5;

    TimingViewCtrl() { UIManager::RegisterView<TimingView>(UIView::TimingView); }
    ~TimingViewCtrl() override;

    UIView _UIType() const override { return UIView::TimingView; }
    std::span<const uint16_t> msgIds() const override { return kIds; }
    void ProcessEvent(const MessageBody& m) override;

    void OpenFrom() override;
    void CloseFrom() override;
    void DisposeFrom() override;
    void SetLanguage() override;

    TimingView* GetTimingView() const { return ViewAs<TimingView>(); }

    bool Running() const { return voice_ != 0; }
    // Taps of the click track playing now (ms of the track as heard).
    const std::vector<double>& Taps() const { return taps_; }
    // The outcome of the last finished click track.
    const timing::Calibration& Last() const { return last_; }
    bool HasResult() const { return hasResult_; }

  private:
    void StartClicks();
    void StopClicks();
    void Frame();
    void Finish();
    void StepVisual(int delta);
    // Where the click track is heard now, in ms.
    double HeardMs() const;

    static constexpr std::array<uint16_t, 4> kIds = {
        static_cast<uint16_t>(TimingViewMes::CloseBtn), static_cast<uint16_t>(TimingViewMes::StartBtn),
        static_cast<uint16_t>(TimingViewMes::VisualDown), static_cast<uint16_t>(TimingViewMes::VisualUp)};

    std::shared_ptr<const platform::AudioClip> clip_;
    uint32_t voice_ = 0;
    int hook_ = -1;
    bool menuMusicPaused_ = false;
    std::vector<double> taps_;
    std::vector<double> clicks_ = timing::ClickTimesMs();
    timing::Calibration last_;
    bool hasResult_ = false;
};
