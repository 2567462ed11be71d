#include <emscripten.h>

#include "platform/device/AppStore.h"

// In the browser the store page opens in a new tab; the opener program has no meaning here.
namespace platform {

// clang-format off
EM_JS(int, cadence_open_tab, (const char* url), {
    return window.open(UTF8ToString(url), '_blank', 'noopener') ? 1 : 0;
});
// clang-format on

AppStoreBridge DesktopAppStore(std::string) {
    AppStoreBridge bridge;
    bridge.openStorePage = [](std::string& error) {
        const std::string url = StorePageUrl();
        if (!IsUsableStoreUrl(url)) {
            error = "the store address is not a plain http(s) address";
            return false;
        }
        if (cadence_open_tab(url.c_str()) == 0) {
            error = "the browser blocked the new tab";
            return false;
        }
        return true;
    };
    return bridge;
}

}  // namespace platform
