/*
 * Works out where the data, content and resource folders are and keeps one current set for the
 * process. The set starts from the defaults on first use, and InitFolders swaps in another only
 * after the data folder has been created, resolved and probed, so a failure leaves the previous
 * set in place. The getters return references into that set, so a later successful InitFolders
 * changes what they show.
 */
#include "platform/store/Paths.h"

#include "platform/core/BuildInfo.h"

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <utility>

namespace platform {
namespace {

Folders& Current() {
    static Folders folders = DefaultFolders();
    return folders;
}

}  // namespace

std::filesystem::path DefaultDataFolder() {
    // A variable set to an empty string counts as unset; with XDG_DATA_HOME=/x the result is
    // /x/cadence.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "cadence";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "cadence";
    }
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    // InitFolders turns this empty path into an error message.
    if (ec || temp.empty()) return {};
    return temp / "cadence";
}

Folders DefaultFolders() { return DefaultFolders(std::nullopt); }

Folders DefaultFolders(const std::optional<std::filesystem::path>& dataFolder) {
    Folders f;
    f.data = dataFolder ? *dataFolder : DefaultDataFolder();
    f.content = std::filesystem::path(BuildGenDir()) / "content";
    f.resourceRoots = {std::filesystem::path(BuildSourceDir()) / "assets",
                       std::filesystem::path(BuildGenDir()) / "assets"};
    return f;
}

bool InitFolders(const Folders& folders, std::string* error) {
    if (folders.data.empty()) {
        if (error) *error = "no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folders.data, ec);
    if (ec || !std::filesystem::is_directory(folders.data, ec)) {
        if (error) {
            *error = "cannot create the data folder " + folders.data.string() +
                     (ec ? ": " + ec.message() : std::string{});
        }
        return false;
    }
    Folders current = folders;
    // Resolving needs an existing path, so it comes after the creation; if it fails, the path
    // stays as given.
    std::filesystem::path canonical = std::filesystem::canonical(folders.data, ec);
    if (!ec) current.data = canonical;
    // A folder that exists but cannot be written fails later in confusing ways; probe now.
    auto probe = current.data / ".write-test";
    {
        // The inner block closes the stream before the probe is removed.
        std::ofstream out(probe);
        if (!out) {
            if (error) *error = "cannot write to the data folder " + current.data.string();
            return false;
        }
    }
    std::filesystem::remove(probe, ec);
    Current() = std::move(current);
    return true;
}

const std::filesystem::path& DataFolder() { return Current().data; }
const std::filesystem::path& ContentFolder() { return Current().content; }
const std::vector<std::filesystem::path>& ResourceRoots() { return Current().resourceRoots; }

}  // namespace platform
