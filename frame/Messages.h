/*
 * Gives each message a number of its own, because the bus keeps one table keyed by the bare 16-bit
 * id and cannot tell which enumeration an id came from. The typed MessageSend::Send turns a member
 * into that number through MsgId, while listeners list and receive plain numbers. Two members with
 * equal values would compile and reach each other's listeners, so a new value must be unused in
 * the whole set; 196 to 1999 are free.
 */
#pragma once
// Message ids of the bus, one enumeration per screen or concern, numbered consecutively
// across the whole set. Each ends with Max, which is never sent.

#include <cstdint>

enum class MainMes : uint16_t {
    // Zero is a real id and also the default of MessageBody::msgId, so a body sent without setting
    // its id arrives as this message.
    MainUIOpen = 0,
    MainUIRefesh = 1,
    MainUIClose = 2,
    SongsClick = 3,
    SettingClick = 4,
    SingInClick = 5,
    AddGoldClick = 6,
    RefeshGold = 7,
    MusicClick = 8,
    EquipClick = 9,
    StoreClick = 10,
    GiftClick = 11,
    BattleClick = 12,
    // Max uses up a number, so the next enumeration starts at 14. A member added here as 13 would
    // push Max to 14, the value of SongMes::PlaySongClick.
    Max = 13,
};

enum class SongMes : uint16_t {
    PlaySongClick = 14,
    GoldBuyClick = 15,
    SongADClick = 16,
    RefeshSong = 17,
    RefeshStar = 18,
    Audition = 19,
    CloseAudition = 20,
    MainClick = 21,
    NewClick = 22,
    CustomItemClick = 23,
    CustomPlayClick = 24,
    OreClick = 25,
    Max = 26,
};

enum class RunningMes : uint16_t {
    PauseClick = 27,
    RefeshHealth = 28,
    ContinueClick = 29,
    ENDClick = 30,
    SceneEquip = 31,
    GameStart = 32,
    Max = 33,
};

enum class QuitMes : uint16_t {
    QuitClose = 34,
    Quit = 35,
    Max = 36,
};

enum class SettingMes : uint16_t {
    SettingClose = 37,
    OpenSensit = 38,
    Vibration = 39,
    Sound = 40,
    OpenLanguage = 41,
    Max = 42,
};

enum class SensitivityMes : uint16_t {
    SensExit = 43,
    // Not the message of the same name in SettingMes, which is 38: a listener registered for one
    // does not get the other.
    OpenSensit = 44,
    Max = 45,
};

enum class DiedMes : uint16_t {
    Continue = 46,
    NoTanks = 47,
    GoldBuy = 48,
    Max = 49,
};

enum class AccountMes : uint16_t {
    ClickAuthor = 50,
    // SongInforMes has this name too, as 75; the enumeration named by the sender decides which
    // listeners are reached.
    SongInforCloseClick = 51,
    RewardClick = 52,
    OtherRewardClick = 53,
    TurntableClick = 54,
    GoldClick = 55,
    GiftClick = 56,
    ResetStart = 57,
    ClickBox = 58,
    ClickBg = 59,
    ClickNextSong = 60,
    Max = 61,
};

enum class SingInMes : uint16_t {
    ClaimClick = 62,
    SingInClose = 63,
    RefeshSingIn = 64,
    SingInDoubleClick = 65,
    Max = 66,
};

enum class CoinsMes : uint16_t {
    GetCoins = 67,
    CoinClose = 68,
    Max = 69,
};

enum class EquipCoinsMes : uint16_t {
    EquipGetCoins = 70,
    EquipCoinClose = 71,
    Max = 72,
};

enum class LoadMp3Mes : uint16_t {
    LoadMp3Close = 73,
    Max = 74,
};

enum class SongInforMes : uint16_t {
    SongInforCloseClick = 75,
    Max = 76,
};

enum class EquipMes : uint16_t {
    ItemClick = 77,
    ADClick = 78,
    InstallClick = 79,
    BuyClick = 80,
    ADRefesh = 81,
    SceneClick = 82,
    EquipClick = 83,
    FragmentClick = 84,
    Max = 85,
};

// Repeats the first seven names of EquipMes in the same order, each 9 higher: ItemClick is 77
// there and 86 here, EquipClick 83 and 92. Naming the wrong enumeration therefore compiles and
// sends a different message.
enum class SceneMes : uint16_t {
    ItemClick = 86,
    ADClick = 87,
    InstallClick = 88,
    BuyClick = 89,
    ADRefesh = 90,
    SceneClick = 91,
    EquipClick = 92,
    Max = 93,
};

enum class FragMes : uint16_t {
    ItemClick = 94,
    FragClick = 95,
    EquipClick = 96,
    Max = 97,
};

enum class GradeMes : uint16_t {
    GoToEvaluate = 98,
    NoThanks = 99,
    Max = 100,
};

enum class SceneEquipMes : uint16_t {
    CheckOne = 101,
    EquipClick = 102,
    ADClick = 103,
    BuyClick = 104,
    EquipRefesh = 105,
    ADRefesh = 106,
    BuyRefesh = 107,
    CloseClick = 108,
    SceneEquipBackClick = 109,
    ItemClick = 110,
    Max = 111,
};

enum class PatternMes : uint16_t {
    CheckOne = 112,
    SimpleClick = 113,
    FullClick = 114,
    DifficultyClick = 115,
    GreeyClick = 116,
    Max = 117,
};

// This block is full: its ids run from 118 to 146 and Max is 147, directly before
// MissViewMes::Continue at 148. A further member needs a free number from elsewhere or a shift of
// the values after it.
enum class GMMes : uint16_t {
    AddGold = 118,
    ReduceGold = 119,
    Close = 120,
    OpenLog = 121,
    Invincible = 122,
    CloseInvincible = 123,
    AdvertTest = 124,
    CloseAdvertTest = 125,
    ChangeColor = 126,
    CloseChangeColor = 127,
    OpenFPS = 128,
    CloseFPS = 129,
    JumpGold = 130,
    ClearData = 131,
    OpenAnalytics = 132,
    CloseAnalytics = 133,
    abTest1_1 = 134,
    abTest1_2 = 135,
    abTest2_1 = 136,
    abTest2_2 = 137,
    abTest3_1 = 138,
    abTest3_2 = 139,
    abTest4_1 = 140,
    abTest4_2 = 141,
    ThreeStar = 142,
    OpenSpeed = 143,
    CloseSpeed = 144,
    OpenChest = 145,
    AddKey = 146,
    Max = 147,
};

enum class MissViewMes : uint16_t {
    // Six enumerations have a Continue: 46, 148, 150, 154, 162 and 164. Each is a separate
    // message, so a listener meant for several must list each id.
    Continue = 148,
    Max = 149,
};

enum class FirstDiedViewMes : uint16_t {
    Continue = 150,
    Max = 151,
};

enum class ABViewMes : uint16_t {
    GetClick = 152,
    Max = 153,
};

enum class FirstDifficultyViewMes : uint16_t {
    Continue = 154,
    Max = 155,
};

enum class LanguageMes : uint16_t {
    SetLanguage = 156,
    Close = 157,
    Max = 158,
};

enum class ChestViewMes : uint16_t {
    ItemClick = 159,
    Close = 160,
    Extract = 161,
    Continue = 162,
    Max = 163,
};

enum class TrailViewMes : uint16_t {
    Continue = 164,
    Max = 165,
};

enum class CustomMusicViewMes : uint16_t {
    MusicClick = 166,
    StartBtn = 167,
    CloseBtn = 168,
    Max = 169,
};

enum class OreViewMes : uint16_t {
    TapBtn = 170,
    CloseBtn = 171,
    PlayEffect = 172,
    UpdateOreNum = 173,
    GetEquipMsg = 174,
    EquipedBtn = 175,
    AnimationDone = 176,
    Max = 177,
};

enum class BattleViewMes : uint16_t {
    CloseBtn = 178,
    StartBattle = 179,
    Max = 180,
};

enum class NoviceViewMes : uint16_t {
    CloseBtn = 181,
    ReceiveBtn = 182,
    Max = 183,
};

enum class TimingViewMes : uint16_t {
    Open = 184,
    CloseBtn = 185,
    StartBtn = 186,
    VisualDown = 187,
    VisualUp = 188,
    Max = 189,
};

enum class ConfirmMes : uint16_t {
    Yes = 190,
    No = 191,
    Max = 192,
};

// The settings' volume sliders; the payload is the new value, 0 to 100.
enum class VolumeMes : uint16_t {
    Music = 193,
    Effects = 194,
    Max = 195,
};

// Stands apart from the consecutive run and has a 32-bit base type, yet shares the same 16-bit
// table. Its values must stay below 65536 to pass through MsgId unchanged.
enum class GameLogicMes : int32_t {
    GameLogic = 2000,
    GameWin = 2001,
    Test = 2002,
    RefeshGun = 2003,
    OpenTrailPanel = 2004,
    Max = 2005,
};

// The 16-bit id of any member.
template <typename E>
constexpr uint16_t MsgId(E value) {
    // Keeps the low 16 bits: 2001 stays 2001, but 65541 would become 5, the id of
    // MainMes::SingInClick, with no error. The result is exactly uint16_t, so the typed Send that
    // passes it on picks the plain overload and does not call itself again.
    return static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu);
}
