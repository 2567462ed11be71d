#pragma once
// Screen ids. Each value's name is also the name of the view type made for it.

#include <cstdint>
#include <string_view>

enum class UIView : int32_t {
    None = 0,
    MainView = 1,
    SongView = 2,
    StartView = 3,
    StoreView = 4,
    SettingView = 5,
    SwitchsView = 6,
    GameRunView = 7,
    DiedView = 8,
    SongInforView = 9,
    AccountsView = 10,
    AdsLoadView = 11,
    SensitivitySetView = 12,
    LanguageView = 13,
    SingInView = 14,
    QuitView = 15,
    CoinsView = 16,
    EquipCoinsView = 17,
    LoadingMp3View = 18,
    TipsView = 19,
    LoadingView = 20,
    EquipView = 21,
    GradeView = 22,
    SceneEquipView = 23,
    PatternView = 24,
    PatternView1 = 25,
    GMView = 26,
    MissView = 27,
    FirstDiedView = 28,
    ABView = 29,
    FirstDifficultyView = 30,
    ChestView = 31,
    TrailView = 32,
    CustomMusicView = 33,
    OreView = 34,
    BattleView = 35,
    MatchingView = 36,
    NoviceView = 37,
    FruitView = 38,
    ConfirmView = 39,
    TimingView = 40,
};

// "TipsView" for UIView::TipsView; "" for a number outside the enumeration.
std::string_view UIViewName(UIView id);
