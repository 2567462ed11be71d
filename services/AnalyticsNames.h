#pragma once
// The names the analytics service receives, spelled exactly as the dashboards expect them.
// docs/analytics.md tables which screen sends which event.

#include <string_view>

// ---------------------------------------------------------------- events
namespace AnalyticsEvent {
inline constexpr std::string_view Game_start = "Game_start";
inline constexpr std::string_view Game_out = "Game_out";
inline constexpr std::string_view Game_finish = "Game_finish";
inline constexpr std::string_view Game_reward = "Game_reward";
inline constexpr std::string_view Game_revival = "Game_revival";
inline constexpr std::string_view Game_next = "Game_next";
inline constexpr std::string_view Game_home = "Game_home";
inline constexpr std::string_view Game_replay = "Game_replay";
inline constexpr std::string_view Coin_cost = "Coin_cost";
inline constexpr std::string_view Coin_gain = "Coin_gain";
inline constexpr std::string_view Reward_ads_click = "Reward_ads_click";
inline constexpr std::string_view Reward_ads_show = "Reward_ads_show";
inline constexpr std::string_view Reward_ads_get = "Reward_ads_get";
}  // namespace AnalyticsEvent

// ---------------------------------------------------------------- parameters
namespace AnalyticsParamName {
inline constexpr std::string_view Song_name = "Song_name";
inline constexpr std::string_view Weapon_number = "Weapon_number";
inline constexpr std::string_view Newguide = "Newguide";
inline constexpr std::string_view Endless = "Endless";
inline constexpr std::string_view Finish_star = "Finish_star";
inline constexpr std::string_view Finish_hp = "Finish_hp";
inline constexpr std::string_view Coin_cost_type = "Coin_cost_type";
inline constexpr std::string_view Coin_cost_value = "Coin_cost_value";  // integer
inline constexpr std::string_view Coin_gain_type = "Coin_gain_type";
inline constexpr std::string_view Coin_gain_value = "Coin_gain_value";  // integer
inline constexpr std::string_view Scenario = "Scenario";
}  // namespace AnalyticsParamName

// ---------------------------------------------------------------- parameter values
// "Coin_cost_type": what the coins were spent on.
namespace CoinCostType {
inline constexpr std::string_view Song = "Song";
inline constexpr std::string_view Weapon = "Weapon";
inline constexpr std::string_view Revival = "Revival";
}  // namespace CoinCostType

// "Coin_gain_type": where the coins came from.
namespace CoinGainType {
inline constexpr std::string_view Coin_1 = "Coin_1";            // coin offer ad
inline constexpr std::string_view Equip_coin = "Equip_coin";    // weapon-shop coin ad
inline constexpr std::string_view Coin_2 = "Coin_2";            // main-menu gift ad
inline constexpr std::string_view Singin = "Singin";            // daily sign-in, plain or doubled
inline constexpr std::string_view Tap = "Tap";                  // ore mining
inline constexpr std::string_view Finish_coin = "Finish_coin";  // run reward on the results screen
}  // namespace CoinGainType

// "Scenario" of the rewarded-ad events, by reward type.
namespace AdScenario {
inline constexpr std::string_view Song_nomal = "Song_nomal";
inline constexpr std::string_view Song_next = "Song_next";
inline constexpr std::string_view Song_over = "Song_over";
inline constexpr std::string_view Coin_1 = "Coin_1";
inline constexpr std::string_view SingIn = "SingIn";
inline constexpr std::string_view Revival = "Revival";
inline constexpr std::string_view Weapon = "Weapon";
inline constexpr std::string_view Coin_2 = "Coin_2";
inline constexpr std::string_view Game_Tap = "Game_Tap";
inline constexpr std::string_view Home_tap = "Home_tap";
}  // namespace AdScenario

// "True" / "False" texts of "Newguide" and "Endless".
namespace AnalyticsBool {
inline constexpr std::string_view True = "True";
inline constexpr std::string_view False = "False";
}  // namespace AnalyticsBool

// ---------------------------------------------------------------- user properties
namespace AnalyticsUserProperty {
inline constexpr std::string_view Coin_total = "Coin_total";  // coin balance in decimal
}  // namespace AnalyticsUserProperty
