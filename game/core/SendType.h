#pragma once
// The identifiers of the message bus. The numbers are fixed: nothing may be renumbered.
#include <string_view>

namespace game {

enum class SendType : int {
    TimeUpdate = 1,
    LoadingProgress = 2,
    SignStateChange = 3,
    GradeChange = 4,
    SignDayChange = 5,
    TryUnLockItem = 6,
    UnLockItemSuccess = 7,
    UseItemChange = 8,
    TaskStateChange = 9,
    TaskValueChange = 10,
    UnlockNewMap = 11,
    MapChange = 12,
    ShowTip = 13,
    MapInfoChange = 14,
    VibrationStateChange = 15,
    MusicStateChange = 16,
    LeaveGame = 17,
    OpenGame = 18,
    LangChange = 19,
    ShutDown = 20,
    ResetCameraPosition = 21,
    GoldChange = 22,
    DiamondChange = 23,
    CameraSizeChange = 24,
    SimDeviceChange = 25,
    LaunchOver = 26,
    GameTotalTimeChange = 27,
    ActiveDaysChange = 28,
    AdComplete = 29,
    BuildLayerUnlock = 30,
    CorpseCountChange = 31,
    RewardDataStateChange = 32,
    BuildLayerDeath = 33,
    RunBonus = 34,
    RewardAdLoad = 35,
    Upgrade = 36,
    UpgradeCorpse = 37,
    CorpseUnlock = 38,
};

inline constexpr int kSendTypeCount = 38;

// The name of an identifier ("OpenGame"); empty for a number outside the enumeration.
std::string_view SendTypeName(SendType type);

}  // namespace game
