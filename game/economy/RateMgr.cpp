/*
 * Decides when the player sees the rating prompt, from a timer and a saved flag. ShowRate compares
 * the clock with openTime, which InitRate, the OpenGame message and each opened prompt set to the
 * current moment. OpenWindow then checks hasRated, which Rate sets. InitRate has to run before the
 * first ShowRate, so that the wait is measured from loading.
 */
#include "game/economy/RateMgr.h"

#include "engine/core/Clock.h"
#include "engine/platform/NativeRating.h"
#include "game/core/Send.h"
#include "game/persistence/LocalSave.h"
#include "game/screens/RateWindow.h"
#include "game/ui/WindowMgr.h"

namespace game {

void RateMgr::Init() {
    InitRate();
    InitMsg();
}

void RateMgr::InitRate() {
    rateCount = LocalSave::GetInt(RATE_COUNT_KEY, 0);
    hasRated = LocalSave::GetBool(HasRatingKey, false);
    openTime = engine::Clock::UtcNow();
}

void RateMgr::InitMsg() {
    Send::RegisterMsg(SendType::OpenGame, engine::MakeHandler(this, &RateMgr::OnOpenGame));
}

void RateMgr::ClearMsg() {
    // During teardown Send may already be gone, and then no registration is left to remove.
    if (!Send::HasInstance()) return;
    Send::UnregisterMsg(SendType::OpenGame, engine::MakeHandler(this, &RateMgr::OnOpenGame));
}

void RateMgr::OnDestroy() {
    SingletonMonoBehavior<RateMgr>::OnDestroy();
    ClearMsg();
}

void RateMgr::OnOpenGame(const MsgArgs&) {
    openTime = engine::Clock::UtcNow();
}

void RateMgr::ShowRate() {
    if (IsTimeToOpen()) OpenWindow();
}

bool RateMgr::IsTimeToOpen() const {
    // Measured in universal time, so a daylight-saving change neither skips nor adds an hour.
    return (engine::Clock::UtcNow() - openTime).TotalSeconds() >= WaitSeconds;
}

void RateMgr::OpenWindow() {
    // Leaves before the count and the timer are touched.
    if (hasRated) return;
    SetRateCount(rateCount + 1);
    WindowMgr::Instance()->OpenWindow<RateWindow>();
    openTime = engine::Clock::UtcNow();
}

void RateMgr::Rate() {
    // Saved before the native flow opens, so the prompt stays away whatever the player does there.
    SetHasRated(true);
    engine::NativeRating::ShowRate();
}

void RateMgr::SetHasRated(bool value) {
    hasRated = value;
    LocalSave::SetBool(HasRatingKey, hasRated);
}

void RateMgr::SetRateCount(int value) {
    rateCount = value;
    LocalSave::SetInt(RATE_COUNT_KEY, rateCount);
}

}  // namespace game
