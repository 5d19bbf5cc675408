#pragma once
// Asks the player to rate the game at two milestones of play: never within two minutes of
// opening (or returning to) the game or of the last prompt, and never again once they agreed.
#include "engine/core/DateTime.h"
#include "game/core/MsgArgs.h"
#include "game/core/SingletonMonoBehavior.h"

namespace game {

class RateMgr : public SingletonMonoBehavior<RateMgr> {
public:
    static constexpr const char* RATE_COUNT_KEY = "RateCountKey";
    static constexpr const char* HasRatingKey = "HasRating";
    static constexpr double WaitSeconds = 120;

    void Init();
    void InitRate();
    void InitMsg();
    void ClearMsg();
    void OnDestroy() override;

    // The wait starts again whenever the game is opened or regains the focus.
    void OnOpenGame(const MsgArgs& objs);

    // A milestone was hit: prompt if the wait is over (a milestone within it is dropped).
    void ShowRate();
    void OpenRateWindow() { ShowRate(); }
    bool IsTimeToOpen() const;
    // Counts the prompt and opens the rating window, unless the player already agreed.
    void OpenWindow();
    // The player agreed: remembered for good, and the phone's rating flow opens.
    void Rate();

    // Both written straight to the preference store.
    bool HasRated() const { return hasRated; }
    void SetHasRated(bool value);
    int RateCount() const { return rateCount; }
    void SetRateCount(int value);

private:
    bool hasRated = false;
    int rateCount = 0;
    engine::DateTime openTime;
};

}  // namespace game
