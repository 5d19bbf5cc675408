/*
 * Turns a bus identifier into its text by looking it up in a fixed table laid out in the order of
 * the enumeration.
 */
#include "game/core/SendType.h"

namespace game {

std::string_view SendTypeName(SendType type) {
    // The index is the number minus one: GoldChange (22) sits at index 21. A name left out still
    // compiles, and shifts the ones behind it.
    static constexpr std::string_view names[kSendTypeCount] = {
        "TimeUpdate",
        "LoadingProgress",
        "SignStateChange",
        "GradeChange",
        "SignDayChange",
        "TryUnLockItem",
        "UnLockItemSuccess",
        "UseItemChange",
        "TaskStateChange",
        "TaskValueChange",
        "UnlockNewMap",
        "MapChange",
        "ShowTip",
        "MapInfoChange",
        "VibrationStateChange",
        "MusicStateChange",
        "LeaveGame",
        "OpenGame",
        "LangChange",
        "ShutDown",
        "ResetCameraPosition",
        "GoldChange",
        "DiamondChange",
        "CameraSizeChange",
        "SimDeviceChange",
        "LaunchOver",
        "GameTotalTimeChange",
        "ActiveDaysChange",
        "AdComplete",
        "BuildLayerUnlock",
        "CorpseCountChange",
        "RewardDataStateChange",
        "BuildLayerDeath",
        "RunBonus",
        "RewardAdLoad",
        "Upgrade",
        "UpgradeCorpse",
        "CorpseUnlock",
    };
    int n = static_cast<int>(type);
    // Checked before indexing, since a cast can produce 0 or 39; both give an empty view.
    return n >= 1 && n <= kSendTypeCount ? names[n - 1] : std::string_view{};
}

}  // namespace game
