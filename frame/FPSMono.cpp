/*
 * Measures the frame rate over short windows and caches its text.
 */
#include "frame/FPSMono.h"

#include <cmath>

void FPSMono::Update(float now) {
    ++m_FrameUpdate;
    float elapsed = now - m_LastUpdateShowTime;
    if (elapsed >= m_UpdateShowDeltaTime) {
        // With the default window of 0.01 s, a frame of 0.02 s closes it alone: 1 / 0.02 gives 50.
        m_FPS = static_cast<float>(m_FrameUpdate) / elapsed;
        m_FrameUpdate = 0;
        m_LastUpdateShowTime = now;
    }
}

const std::string& FPSMono::Text() const {
    const int rate = static_cast<int>(std::lround(m_FPS));
    if (rate != shown_ || text_.empty()) {
        text_ = "FPS: " + std::to_string(rate);
        shown_ = rate;
    }
    return text_;
}
