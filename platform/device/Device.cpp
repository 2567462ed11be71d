/*
 * Answers questions about the machine and keeps a few device settings in one plain state without a
 * lock. Memory and language are looked up afresh on each call unless an override is set. The
 * screen, frame rate, sleep, background and touch setters only store a value for their getters and
 * act on nothing here.
 */
#include "platform/device/Device.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace platform {
namespace {

struct DeviceState {
    ScreenSize screen;
    int targetFrameRate = 60;
    int sleepTimeout = -2;  // the system setting
    bool runInBackground = false;
    bool multiTouch = true;
    std::optional<int> memoryOverride;
    std::optional<int> languageOverride;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

}  // namespace

int SystemMemoryMb() {
    if (State().memoryOverride) return *State().memoryOverride;
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 for a value it cannot tell; the result 0 then stands for unknown.
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying so the byte count fits where long has 32 bits; 4194304 pages of
    // 4096 bytes give 16384.
    return static_cast<int>((static_cast<long long>(pages) * pageSize) / (1024LL * 1024LL));
}

std::string DeviceName() {
    // One byte is held back and stays zero, so a name cut short by gethostname is still
    // terminated.
    std::array<char, 256> host{};
    if (gethostname(host.data(), host.size() - 1) == 0 && host[0] != '\0') {
        return std::string("Desktop ") + host.data();
    }
    return "Desktop";
}

int LanguageCodeFromLocale(const std::string& locale) {
    std::string_view loc(locale);
    // Cuts at the first separator, so pt_BR.UTF-8 becomes pt and gives 28; without a separator the
    // whole name is kept. The comparisons below are case-sensitive.
    std::string_view lang = loc.substr(0, loc.find_first_of("_.@-"));
    struct Entry {
        std::string_view iso;
        int code;
    };
    static constexpr Entry kCodes[] = {
        {"ar", 1},  {"en", 10}, {"fr", 14}, {"de", 15}, {"hu", 18}, {"id", 20},
        {"it", 21}, {"ja", 22}, {"ko", 23}, {"pl", 27}, {"pt", 28}, {"ro", 29},
        {"ru", 30}, {"es", 34}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
    };
    if (lang == "zh") {
        // Simplified Chinese is reported on its own; the other Chinese locales as Chinese.
        bool simplified = loc.find("CN") != std::string_view::npos ||
                          loc.find("SG") != std::string_view::npos ||
                          loc.find("Hans") != std::string_view::npos;
        return simplified ? 40 : 6;
    }
    for (const auto& e : kCodes) {
        if (lang == e.iso) return e.code;
    }
    return 42;
}

int DeviceLanguageCode() {
    if (State().languageOverride) return *State().languageOverride;
    // The first of these that is set and not empty decides, even when its language then maps to
    // 42.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(var); value && *value) {
            std::string_view v(value);
            if (v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0) return 10;
            return LanguageCodeFromLocale(value);
        }
    }
    return 10;
}

ScreenSize Screen() { return State().screen; }
void SetScreen(ScreenSize size) { State().screen = size; }
void SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
int TargetFrameRate() { return State().targetFrameRate; }
void SetSleepTimeout(int seconds) { State().sleepTimeout = seconds; }
int SleepTimeout() { return State().sleepTimeout; }
void SetRunInBackground(bool run) { State().runInBackground = run; }
bool RunInBackground() { return State().runInBackground; }
void SetMultiTouchEnabled(bool enabled) { State().multiTouch = enabled; }
bool MultiTouchEnabled() { return State().multiTouch; }
// An empty optional brings back the real reading.
void OverrideSystemMemoryMb(std::optional<int> mb) { State().memoryOverride = mb; }
void OverrideDeviceLanguage(std::optional<int> code) { State().languageOverride = code; }

}  // namespace platform
