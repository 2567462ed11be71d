/*
 * Binds the timing screen's widgets by their prefab paths, turns its four buttons into messages,
 * and writes plain values into the labels and marker. InitCommponent has to run before the setters
 * have an effect, since each one skips a widget that is still null.
 */
#include "ui/TimingView.h"

#include <fmt/format.h>

#include <algorithm>

#include "frame/CommonComs.h"
#include "frame/Messages.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"

std::string OffsetText(int ms) { return fmt::format("{:+d} ms", ms); }

platform::Node* TimingView::_root() const { return CommonComs::MainUIRoot; }

void TimingView::InitCommponent() {
    pad = Find("Pad");
    if (platform::Node* n = Find("Pad/Marker")) marker = n->GetComponent<platform::RectTransform>();
    title = FindCom<platform::Text>("Top/Title");
    hint = FindCom<platform::Text>("Pad/Hint");
    count = FindCom<platform::Text>("Pad/Count");
    result = FindCom<platform::Text>("Result");
    startText = FindCom<platform::Text>("Start/Text");
    audioLabel = FindCom<platform::Text>("Audio/Text");
    audioValue = FindCom<platform::Text>("Audio/Value");
    visualLabel = FindCom<platform::Text>("Visual/Text");
    visualValue = FindCom<platform::Text>("Visual/Value");
    WireButton("Top/Close", MsgId(TimingViewMes::CloseBtn));
    WireButton("Start", MsgId(TimingViewMes::StartBtn));
    WireButton("Visual/Down", MsgId(TimingViewMes::VisualDown));
    WireButton("Visual/Up", MsgId(TimingViewMes::VisualUp));
}

void TimingView::SetMarker(float beats) {
    if (!marker) return;
    // The caller may pass values outside the lane: at the track's start the first click is two
    // beats away, which rests at the top, and a negative value stays on the line.
    const float b = std::clamp(beats, 0.0f, 1.0f);
    // Half a beat gives -170 + 340 * 0.5 = 0, the middle of the lane.
    marker->SetAnchoredPositionY(kLineY + (kLaneTop - kLineY) * b);
}

void TimingView::SetTaps(int taps, int clicks) {
    if (count) count->text = fmt::format("{} / {}", taps, clicks);
}

void TimingView::SetAudioOffset(int ms) {
    if (audioValue) audioValue->text = OffsetText(ms);
}

void TimingView::SetVisualOffset(int ms) {
    if (visualValue) visualValue->text = OffsetText(ms);
}
