#include "platform/core/FrameHooks.h"
#include "platform/net/HttpClient.h"

namespace platform {

HttpClient& DefaultHttpClient() {
    static HttpClient client;
    // The game's client advances once per frame, before the game's tick.
    static const int hook = AddFrameHook(FramePhase::Background, [] { client.Poll(); });
    (void)hook;
    return client;
}

}  // namespace platform
