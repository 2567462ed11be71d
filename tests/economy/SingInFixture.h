#pragma once
// The booted game with a fresh sign-in screen, and a wall clock and time zone of the test's
// choosing (restored afterwards).

#include <cstdint>
#include <memory>

#include "economy/SingInViewCtrl.h"
#include "platform/core/Clock.h"
#include "save/SingInDataCtrl.h"
#include "tests/economy/EquipShopFixture.h"

namespace signin_test {

// Makes the local zone a fixed offset from UTC (minutes) until destroyed; then the system's
// zone and clock are back.
class LocalZone {
  public:
    explicit LocalZone(int offsetMinutes);
    ~LocalZone();
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;
};

// Pins the wall clock to a local date-time of the current zone.
void SetLocalNow(const platform::DateTime& local);
// The Unix seconds of a local date-time of the current zone.
int64_t LocalSeconds(const platform::DateTime& local);

// Forgets the sign-in screen's controller (and its view).
void RetireSingIn();

class SingInGame {
  public:
    SingInGame();
    ~SingInGame();
    SingInGame(const SingInGame&) = delete;
    SingInGame& operator=(const SingInGame&) = delete;

    shop_test::ShopGame& game() { return *game_; }
    static SingInData& Record() { return SingInDataCtrl::Instance()->data(); }
    static bool Open();
    static SingInView* View();
    // Opens the screen and lets it pop in.
    void OpenSingIn();
    // The number of day items showing the claimed mark.
    static int Marked();
    // Whether the claim buttons are shown.
    static bool Claimable();

  private:
    std::unique_ptr<shop_test::ShopGame> game_;
};

}  // namespace signin_test
