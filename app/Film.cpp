#include "app/Film.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/assets/ImageFile.h"
#include "platform/render/Renderer.h"

namespace app {

Film::Film(std::filesystem::path folder, double everySeconds)
    : folder_(std::move(folder)), every_(everySeconds) {}

bool Film::Open(std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec || !std::filesystem::is_directory(folder_, ec)) {
        error = fmt::format("cannot make the film folder {}", folder_.string());
        return false;
    }
    // A folder that exists is not yet one the pictures can go into (read-only, not ours):
    // a file made and removed again tells before the first frame.
    const std::filesystem::path probe = folder_ / fmt::format(".film-probe-{}", ::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error =
            fmt::format("cannot write into the film folder {}: {}", folder_.string(), std::strerror(errno));
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool Film::Frame(platform::Renderer& renderer, double now, std::string& error) {
    if (!Due(now)) return true;
    // With pictures every 0.5 s and one due at 1.0, a frame at 1.2 sets the next to 1.5, keeping
    // the grid, while one at 1.7 sets it to 2.2.
    next_ += every_;
    if (next_ <= now) next_ = now + every_;  // a long hitch skips pictures, never bunches them
    platform::ImagePixels picture;
    const std::filesystem::path file = folder_ / fmt::format("frame_{:05d}.png", written_ + 1);
    if (!renderer.ReadPixels(picture) || !platform::WritePng(file, picture)) {
        error = fmt::format("cannot write the film picture {}", file.string());
        return false;
    }
    ++written_;
    return true;
}

}  // namespace app
