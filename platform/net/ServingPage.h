#pragma once
// The page the game runs in, when it runs in a browser: its host and port as the browser
// reached it (location.host). The page's songs and time come from there unless the settings
// name another server, so a page served to a phone on the network fetches from the same
// server. Only the browser's own location is read: nothing in the page's URL can name the host.

#include <optional>
#include <string>

namespace platform {

// None outside a browser, or when the page is not served over HTTP(S).
std::optional<std::string> ServingPageHost();

}  // namespace platform
