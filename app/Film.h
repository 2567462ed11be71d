#pragma once
// A strip of still pictures of the running game, so motion can be judged frame by frame:
// one numbered PNG every so many seconds of game time.

#include <filesystem>
#include <string>

namespace platform {
class Renderer;
}

namespace app {

class Film {
  public:
    Film(std::filesystem::path folder, double everySeconds);
    // False (with the reason) when the folder cannot be made or written into.
    bool Open(std::string& error);
    // True when the frame at this game time is to be kept.
    bool Due(double gameTimeSeconds) const { return gameTimeSeconds + 1e-9 >= next_; }
    // After a frame is drawn: writes a picture when its time has come. False when writing fails.
    bool Frame(platform::Renderer& renderer, double gameTimeSeconds, std::string& error);
    int Pictures() const { return written_; }

  private:
    std::filesystem::path folder_;
    double every_;
    double next_ = 0.0;
    int written_ = 0;
};

}  // namespace app
