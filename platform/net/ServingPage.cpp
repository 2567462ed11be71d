#include "platform/net/ServingPage.h"

namespace platform {

// A desktop program has no page.
std::optional<std::string> ServingPageHost() { return std::nullopt; }

}  // namespace platform
