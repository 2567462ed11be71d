#pragma once
// What a rewarded ad pays, and what follows an interstitial. A screen asks
// AdvertMgr::UserChoseToWatchAd(type, idOrCount); the amount's meaning depends on the type.

#include <cstdint>
#include <string_view>

enum class ADRewardType : int32_t {
    None = 0,          // nothing pending (the value after every payout)
    Song = 1,          // song id: unlock from a song-list row
    NextSong = 2,      // song id: unlock from the results screen's next-song button
    OverSong = 3,      // song id: unlock from a results-screen suggestion row
    Gold = 4,          // coins: coin offer screen
    EquipGold = 5,     // coins: weapon-shop coin offer
    SingIn = 6,        // coins (twice the day's): doubled daily sign-in
    ContinueGame = 7,  // 0: revive, only while the run is Died
    GetEquip = 8,      // weapon id: one ad step of its unlock
    GetScene = 9,      // scene id: one ad step of its unlock
    TitleGold = 10,    // 200: main-menu gift
    AccountGold = 11,  // no screen asks for these five
    Turntable = 12,
    Gift = 13,
    ChestKey = 14,
    OreHitCount = 15,  // 0: new free taps on the ore screen
    OreOpen = 16,      // 1: open the ore screen from the song list
    NoviceGift = 17,
};

enum class InterstitialRewardType : int32_t {
    None = 0,
    MainWnd = 1,  // go back to the main menu when the interstitial closes
};

// "Song" for ADRewardType::Song; "" outside the enumeration.
std::string_view ADRewardTypeName(ADRewardType type);
// The analytics "Scenario" of an ad event for this type; "" for types that log none.
std::string_view ScenarioOf(ADRewardType type);
