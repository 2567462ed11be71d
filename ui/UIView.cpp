/*
 * Maps a screen id to its name through a fixed table indexed by the id's numeric value, with an
 * empty view for ids outside the table.
 */
#include "ui/UIView.h"

#include <array>

std::string_view UIViewName(UIView id) {
    // Position is the only link between a name and its id: None is 0, TipsView is 19 and
    // TimingView is 40. A new screen's name must sit at the index equal to its enum value, because
    // an entry inserted or removed in the middle shifts the name of every later screen. The size
    // is written out, so an extra name without raising 41 fails to compile, while a missing one
    // compiles and leaves the last entry empty.
    static constexpr std::array<std::string_view, 41> kNames{"None",
                                                             "MainView",
                                                             "SongView",
                                                             "StartView",
                                                             "StoreView",
                                                             "SettingView",
                                                             "SwitchsView",
                                                             "GameRunView",
                                                             "DiedView",
                                                             "SongInforView",
                                                             "AccountsView",
                                                             "AdsLoadView",
                                                             "SensitivitySetView",
                                                             "LanguageView",
                                                             "SingInView",
                                                             "QuitView",
                                                             "CoinsView",
                                                             "EquipCoinsView",
                                                             "LoadingMp3View",
                                                             "TipsView",
                                                             "LoadingView",
                                                             "EquipView",
                                                             "GradeView",
                                                             "SceneEquipView",
                                                             "PatternView",
                                                             "PatternView1",
                                                             "GMView",
                                                             "MissView",
                                                             "FirstDiedView",
                                                             "ABView",
                                                             "FirstDifficultyView",
                                                             "ChestView",
                                                             "TrailView",
                                                             "CustomMusicView",
                                                             "OreView",
                                                             "BattleView",
                                                             "MatchingView",
                                                             "NoviceView",
                                                             "FruitView",
                                                             "ConfirmView",
                                                             "TimingView"};
    // The conversion to an unsigned type lets one comparison cover both ends, since a negative
    // value would become a huge index and fail the check below.
    auto i = static_cast<size_t>(id);
    // Index 40 gives "TimingView" and 41 gives the empty view. The names are string literals, so a
    // caller may keep the returned view for as long as the program runs without copying it.
    return i < kNames.size() ? kNames[i] : std::string_view();
}
