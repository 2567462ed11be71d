#pragma once
// Opens the game's own page in the platform's application store. On the desktop that is the
// system browser (xdg-open, started without a shell) on a fixed address from the settings
// file; the headless backend records each request instead, so tests can see it and can make
// it fail.
//
//   store_url = https://…    in cadence.cfg of the data folder; only http(s) addresses
//                            without spaces or control characters are used

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The address used when the settings name none.
inline constexpr std::string_view kDefaultStoreUrl =
    "https://play.google.com/store/apps/details?id=com.cadence.rhythm";

struct AppStoreBridge {
    // Opens the page; false with `error` set when it cannot.
    std::function<bool(std::string& error)> openStorePage;
};

// Installs the way the page opens (the backend does, at start); an empty bridge brings back
// the desktop one.
void SetAppStoreBridge(AppStoreBridge bridge);
// Opens the store page; false with `error` set when it could not be opened.
bool OpenAppStorePage(std::string& error);

// The address the desktop opens: the one set at start (store_url of the settings file),
// else the default.
std::string StorePageUrl();
void SetStorePageUrl(std::string url);
// Reads store_url from a settings file; the default when it is missing, unreadable or not a
// usable address (logged).
std::string ReadStoreUrl(const std::filesystem::path& file);
// An http(s) address with a host and no spaces, quotes or control characters.
bool IsUsableStoreUrl(std::string_view url);

// The desktop bridge: runs `opener url` as a child process (no shell), reaped in the
// background.
AppStoreBridge DesktopAppStore(std::string opener = "xdg-open");

// A bridge that records each request, for the headless backend and tests.
struct StorePageRecord {
    std::string url;
    bool opened = false;
};
void InstallAppStoreRecorder();
// While set, the recorder answers every request with a failure ("no store on this device").
void SetAppStoreRecorderFails(bool fail);
const std::vector<StorePageRecord>& RecordedStorePages();
void ClearRecordedStorePages();

}  // namespace platform
