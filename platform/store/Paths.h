#pragma once
// The folders the game reads and writes: the writable data folder, the read-only content
// folder (built-in songs), and the resource roots (authored and generated content).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Folders {
    std::filesystem::path data;
    std::filesystem::path content;
    std::vector<std::filesystem::path> resourceRoots;
};

// The desktop default: $XDG_DATA_HOME/cadence, else ~/.local/share/cadence, else the
// temporary folder's "cadence"; empty when none of them can be found. Never throws.
std::filesystem::path DefaultDataFolder();
// The folders of a development tree: authored assets/ and the build's generated content.
Folders DefaultFolders();
// The same with a data folder chosen by the player; the default one is then never looked up.
Folders DefaultFolders(const std::optional<std::filesystem::path>& dataFolder);

// Creates the data folder if needed and makes it current under its canonical spelling (so
// "dir/", "dir/./" and a link to dir name the same saves). False, with a message naming the
// folder, when it cannot be created or written.
bool InitFolders(const Folders& folders, std::string* error);

const std::filesystem::path& DataFolder();
const std::filesystem::path& ContentFolder();
const std::vector<std::filesystem::path>& ResourceRoots();

}  // namespace platform
