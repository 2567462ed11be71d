/*
 * Keeps the store page's address and the bridge that opens it in one locked state. ReadStoreUrl
 * only returns an address; it takes effect once given to SetStorePageUrl. OpenAppStorePage runs
 * the installed bridge, or the desktop one when none is set, and the bridge fetches the address
 * itself through StorePageUrl. The recorder is a bridge that stores its requests in the same
 * state.
 */
#include "platform/device/AppStore.h"

#include <mutex>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/SettingsFile.h"
#include "platform/core/SettingsKeys.h"

namespace platform {
namespace {

constexpr std::string_view kTag = "AppStore";

const bool kKeyRegistered = RegisterSettingsKey("store_url");

struct StoreState {
    std::mutex mutex;
    AppStoreBridge bridge;
    // Unset until SetStorePageUrl is called; StorePageUrl then answers with the default.
    std::optional<std::string> url;
    bool recorderFails = false;
    std::vector<StorePageRecord> records;
};

StoreState& State() {
    static StoreState state;
    return state;
}

}  // namespace

bool IsUsableStoreUrl(std::string_view url) {
    std::string_view rest;
    for (std::string_view scheme : {"https://", "http://"}) {
        if (url.substr(0, scheme.size()) == scheme) rest = url.substr(scheme.size());
    }
    if (rest.empty() || rest.front() == '/') return false;
    for (char c : url) {
        // As a signed char, a UTF-8 byte above 0x7f would be negative and count as a control
        // character.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
    }
    return true;
}

std::string ReadStoreUrl(const std::filesystem::path& file) {
    (void)kKeyRegistered;
    std::string text;
    if (!ReadSettingsText(file, text)) return std::string(kDefaultStoreUrl);
    std::string found;
    for (const SettingsLine& line : SplitSettings(text)) {
        // The last store_url line wins, even when its value is empty, which brings back the
        // default.
        if (line.key == "store_url") found = std::string(line.value);
    }
    if (found.empty()) return std::string(kDefaultStoreUrl);
    if (!IsUsableStoreUrl(found)) {
        Logf(LogLevel::Warning, kTag,
             "store_url in {} is not a plain http(s) address; the default page is used",
             file.filename().string());
        return std::string(kDefaultStoreUrl);
    }
    return found;
}

std::string StorePageUrl() {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    return s.url ? *s.url : std::string(kDefaultStoreUrl);
}

void SetStorePageUrl(std::string url) {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    s.url = std::move(url);
}

void SetAppStoreBridge(AppStoreBridge bridge) {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    s.bridge = std::move(bridge);
}

bool OpenAppStorePage(std::string& error) {
    (void)kKeyRegistered;
    // Copied out and called unlocked: the bridge calls StorePageUrl, which takes the same
    // non-recursive mutex.
    std::function<bool(std::string&)> open;
    {
        StoreState& s = State();
        std::lock_guard lock(s.mutex);
        open = s.bridge.openStorePage;
    }
    if (!open) open = DesktopAppStore().openStorePage;
    error.clear();
    const bool ok = open(error);
    // A failure always carries a message, even from a bridge that gives none.
    if (!ok && error.empty()) error = "the store page could not be opened";
    return ok;
}

// Installing again clears neither the earlier records nor the failure switch.
void InstallAppStoreRecorder() {
    AppStoreBridge bridge;
    bridge.openStorePage = [](std::string& error) {
        // Read before locking, since StorePageUrl locks the mutex too.
        const std::string url = StorePageUrl();
        StoreState& s = State();
        std::lock_guard lock(s.mutex);
        const bool ok = !s.recorderFails;
        s.records.push_back({url, ok});
        if (!ok) error = "no application store on this device";
        return ok;
    };
    SetAppStoreBridge(std::move(bridge));
}

void SetAppStoreRecorderFails(bool fail) {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    s.recorderFails = fail;
}

const std::vector<StorePageRecord>& RecordedStorePages() { return State().records; }

void ClearRecordedStorePages() {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    s.records.clear();
}

}  // namespace platform
