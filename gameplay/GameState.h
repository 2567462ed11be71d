/*
 * Numbers the states of a run and gives each a fixed printable name, usable at compile time and
 * without allocation.
 */
#pragma once

#include <cstdint>
#include <string_view>

enum class GameState : int32_t {
    None = 0,
    Wind = 1,
    GameReady = 2,
    RunWait = 3,
    AdsWait = 4,
    BlockRun = 5,
    GoldRun = 6,
    Pause = 7,
    Died = 8,
    SensitivitySet = 9,
    UIGoldPlay = 10,
    Account = 11,
};

constexpr std::string_view GameStateName(GameState s) {
    /* There is no default case, so a compiler with switch warnings on can point out an enumerator
       added without a name. */
    switch (s) {
        case GameState::None:
            return "None";
        case GameState::Wind:
            return "Wind";
        case GameState::GameReady:
            return "GameReady";
        case GameState::RunWait:
            return "RunWait";
        case GameState::AdsWait:
            return "AdsWait";
        case GameState::BlockRun:
            return "BlockRun";
        case GameState::GoldRun:
            return "GoldRun";
        case GameState::Pause:
            return "Pause";
        case GameState::Died:
            return "Died";
        case GameState::SensitivitySet:
            return "SensitivitySet";
        case GameState::UIGoldPlay:
            return "UIGoldPlay";
        case GameState::Account:
            return "Account";
    }
    /* Reached only by a value outside the enumerators, such as an integer cast to GameState. */
    return "None";
}
