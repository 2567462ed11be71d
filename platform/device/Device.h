#pragma once
// Device information and settings: memory, name, language, screen, frame rate, sleep and
// touch switches. The desktop reads the real machine; options and tests may override.

#include <optional>
#include <string>

namespace platform {

struct ScreenSize {
    int width = 720;
    int height = 1560;
};

int SystemMemoryMb();
std::string DeviceName();
// The device language as the game's language codes (English 10, Japanese 22 …); a language
// the game does not know yields 42.
int DeviceLanguageCode();
// Maps a POSIX locale name ("pt_BR.UTF-8", "zh_CN") to that code.
int LanguageCodeFromLocale(const std::string& locale);

ScreenSize Screen();
void SetScreen(ScreenSize size);  // the backend reports the window or surface size

void SetTargetFrameRate(int fps);
int TargetFrameRate();

// -1: the screen never dims or sleeps.
void SetSleepTimeout(int seconds);
int SleepTimeout();
void SetRunInBackground(bool run);
bool RunInBackground();
void SetMultiTouchEnabled(bool enabled);
bool MultiTouchEnabled();

// Overrides for tests and the command line.
void OverrideSystemMemoryMb(std::optional<int> mb);
void OverrideDeviceLanguage(std::optional<int> code);

}  // namespace platform
