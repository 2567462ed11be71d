#pragma once
// The frame-rate meter of the log viewer.

#include <string>

#include "platform/scene/Component.h"

class FPSMono : public platform::Component {
  public:
    float m_LastUpdateShowTime = 0.0f;
    float m_UpdateShowDeltaTime = 0.01f;
    int m_FrameUpdate = 0;
    float m_FPS = 0.0f;

    // Counts one frame at real time `now` (seconds).
    void Update(float now);
    // "FPS: " and the rounded rate; made again only when the rounded rate changes, so an
    // unchanged meter costs its frame nothing.
    const std::string& Text() const;

    Component* CloneFor(platform::Node&) const override { return new FPSMono(*this); }

  private:
    mutable std::string text_;
    mutable int shown_ = -1;  // the rounded rate `text_` was made for
};
