/*
 * Turns a reward type into text for two uses: ADRewardTypeName names each enumerator, and
 * ScenarioOf gives the analytics scenario of the types that have one. Both are plain switches
 * without shared state, and both answer an empty view rather than fail when there is no text.
 */
#include "services/ADRewardType.h"

#include "services/AnalyticsNames.h"

std::string_view ADRewardTypeName(ADRewardType type) {
    switch (type) {
        case ADRewardType::None:
            return "None";
        case ADRewardType::Song:
            return "Song";
        case ADRewardType::NextSong:
            return "NextSong";
        case ADRewardType::OverSong:
            return "OverSong";
        case ADRewardType::Gold:
            return "Gold";
        case ADRewardType::EquipGold:
            return "EquipGold";
        case ADRewardType::SingIn:
            // Shares the analytics constant, so changing AdScenario::SingIn changes this name as
            // well as the scenario below.
            return AdScenario::SingIn;
        case ADRewardType::ContinueGame:
            return "ContinueGame";
        case ADRewardType::GetEquip:
            return "GetEquip";
        case ADRewardType::GetScene:
            return "GetScene";
        case ADRewardType::TitleGold:
            return "TitleGold";
        case ADRewardType::AccountGold:
            return "AccountGold";
        case ADRewardType::Turntable:
            return "Turntable";
        case ADRewardType::Gift:
            return "Gift";
        case ADRewardType::ChestKey:
            return "ChestKey";
        case ADRewardType::OreHitCount:
            return "OreHitCount";
        case ADRewardType::OreOpen:
            return "OreOpen";
        case ADRewardType::NoviceGift:
            return "NoviceGift";
    }
    // Reached only by a value cast from outside the enumeration, such as 18. The switch has no
    // default, so a compiler can warn when a new enumerator lacks a case.
    return "";
}

std::string_view ScenarioOf(ADRewardType type) {
    switch (type) {
        case ADRewardType::Song:
            return AdScenario::Song_nomal;
        case ADRewardType::NextSong:
            return AdScenario::Song_next;
        case ADRewardType::OverSong:
            return AdScenario::Song_over;
        case ADRewardType::Gold:
            return AdScenario::Coin_1;
        case ADRewardType::SingIn:
            return AdScenario::SingIn;
        case ADRewardType::ContinueGame:
            return AdScenario::Revival;
        case ADRewardType::GetEquip:
            return AdScenario::Weapon;
        case ADRewardType::TitleGold:
            return AdScenario::Coin_2;
        case ADRewardType::OreHitCount:
            return AdScenario::Game_Tap;
        case ADRewardType::OreOpen:
            return AdScenario::Home_tap;
        // Also takes in types that do pay, such as EquipGold and GetScene, so an empty scenario
        // does not mean an unknown type.
        default:
            return "";
    }
}
