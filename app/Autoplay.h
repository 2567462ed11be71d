#pragma once
// A steering that plays a run as a finger would: it reads where the live blocks and coins
// are and moves the pointer, never faster than a finger can cross the screen. It never
// touches the game's state; every strike is judged by the game's own hit test.

#include <glm/vec2.hpp>

#include <cstdint>
#include <limits>

namespace app {

struct AutoplaySettings {
    // A finger crosses the screen's width in this many seconds at its fastest.
    double screenWidthSeconds = 0.1;
    // This many seconds after the song starts the steering lets go of the weapon (for tests
    // of misses).
    double stopFollowingAfter = std::numeric_limits<double>::infinity();
};

class Autoplay {
  public:
    explicit Autoplay(AutoplaySettings settings = {}) : settings_(settings) {}

    // Once per frame, after the backend's input and before the game's step: sets the
    // pointer for this frame.
    void Step(double gameTimeSeconds, double frameSeconds);

    // The largest pointer move of one frame so far, in screen widths per second.
    double FastestMove() const { return fastest_; }

  private:
    void Press(glm::vec2 at);
    void Release();

    AutoplaySettings settings_;
    bool held_ = false;
    bool regrip_ = false;
    double runStartedAt_ =
        -1.0;  // game time the song started  // let go this frame, press again at the centre next frame
    glm::vec2 finger_{0.0f};
    double fastest_ = 0.0;
};

}  // namespace app
