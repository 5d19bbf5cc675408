/*
 * Turns frame time into fixed income steps, each adding a tenth of a rate built from the level
 * scene's values, the game level, the Revenue upgrade and the double-income boost. Init has to
 * come first, because it makes the bound values that the income steps and the level check
 * dereference. A level-up starts in CheckLevel, resets the coins and brings the main window back
 * through a timer.
 */
#include "game/economy/GameMgr.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/ads/SDKBundle.h"
#include "game/battle/FloorCoinUI.h"
#include "game/core/ObjectPool.h"
#include "game/core/RateSteps.h"
#include "game/core/Timer.h"
#include "game/core/TimerUpdate.h"
#include "game/core/Util.h"
#include "game/economy/RewardData.h"
#include "game/economy/RewardMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/screens/LoadingWindow.h"
#include "game/screens/MainWindow.h"
#include "game/ui/WindowMgr.h"

namespace game {

void GameMgr::Init() {
    Level = std::make_unique<LocalBindIntValue>("GameLevel", 1);
    Coin = std::make_unique<LocalBindDoubleValue>("GameCoin", 0.0);
    Diamond = std::make_unique<LocalBindIntValue>("GameDiamond", 0);

    // A level outside 1..4 can only come from a damaged save; past 4 the level factor would
    // run out of single precision and every price with it.
    const int saved = Level->Value();
    if (saved < 1 || saved > MaxLevel) {
        engine::Log::Warning("GameLevel " + std::to_string(saved) + " out of range, using " +
                             std::to_string(saved < 1 ? 1 : MaxLevel));
        // A saved 9 becomes 4 and a saved -2 becomes 1.
        Level->SetValue(saved < 1 ? 1 : MaxLevel);
    }
    // An infinite balance is cut to MaxCoin or -MaxCoin, and a NaN becomes 0.
    if (!std::isfinite(Coin->Value())) Coin->SetValue(FiniteCoin(Coin->Value(), 0.0));

    TimerUpdate::Instance()->AddTimer(std::make_shared<Timer>(0.1f, false, 0.0f, [this] {
        // Checked before the main window opens: a level-up closes window group 0, which should
        // happen ahead of the opening and not after it.
        CheckLevel();
        WindowMgr::Instance()->CloseWindow<LoadingWindow>();
        WindowMgr::Instance()->OpenWindow<MainWindow>();
    }));
}

void GameMgr::Tick() {
    const float dt = engine::Time::deltaTime();
    // What a frame holds past the step is kept for the next: the income per second of play is
    // the same at any frame rate.
    for (int n = TakeRateSteps(timer, dt, 1.0f / AddFrequency); n > 0; --n)
        AddCoin();
    showTimer += dt;
    if (showTimer > 1.0f) {
        // The excess is dropped here, which only delays the next display; no coins depend on this
        // timer.
        showTimer = 0;
        ShowIncome();
    }
}

// Level 1 gives 1, level 2 gives 10 and level 4 gives 1000.
float GameMgr::LevelFactor(int level) {
    return std::pow(10.0f, static_cast<float>(level - 1));
}

double GameMgr::FiniteCoin(double value, double fallback) {
    // NaN is tested first because it compares false with everything and would pass both limits
    // below unchanged.
    if (std::isnan(value)) return fallback;
    if (value > MaxCoin) return MaxCoin;
    if (value < -MaxCoin) return -MaxCoin;
    return value;
}

float GameMgr::GetEarnPerSec() {
    return GetIncomePerCorpse(curLevel > 0 ? buildingCorpseCount : 0);
}

// For example, 20 zombies at level 2 with a Revenue gain of 0.5, a run bonus of 1 and the boost
// running: 20 * 0.1 = 2, times 10, 1.5 and 2 makes 60 coins a second.
float GameMgr::GetIncomePerCorpse(int count) {
    float earn = static_cast<float>(count) * CorpseBaseEarn;
    earn *= LevelFactor();
    earn *= 1.0f + UpgradeMgr::Instance()->GetGainAdd(EnumUpgradeItem::Revenue);
    earn *= runBonus;
    RewardData* doubleGet = DoubleGetRewardData();
    earn *= (doubleGet && doubleGet->IsReward()) ? 2.0f : 1.0f;
    return earn;
}

void GameMgr::AddCoin() {
    const float tenth = GetEarnPerSec() / static_cast<float>(AddFrequency);
    Coin->SetValue(FiniteSum(Coin->Value(), static_cast<double>(tenth)));
}

void GameMgr::ShowIncome() {
    if (curLevel <= 0 || buildingCorpseCount <= 0) return;
    engine::GameObject* go =
        ObjectPool::Instance()->Get(FloorCoinUI::PoolPath, FloorCoinUI::PrefabName, true);
    if (!go) return;
    FloorCoinUI* ui = Util::AddMissingComponent<FloorCoinUI>(go);
    ui->Init();
    const float x = engine::Random::Range(11.9f, 14.0f);
    const float z = engine::Random::Range(5.9f, 8.0f);
    go->transform()->SetPosition({x, 4.93f, z});
    ui->Show(GetEarnPerSec());
}

// The levels must match: after a level-up the saved level is ahead of the scene still on screen,
// so checking the same fallen building again does not raise it twice.
void GameMgr::CheckLevel() {
    if (curLevel == Level->Value() && !buildingAlive) LevelUp();
}

void GameMgr::LevelUp() {
    if (Level->Value() >= MaxLevel) return;
    // Reported before the increment, so the number sent is the level just finished.
    SDKBundle::GameSuccess(std::to_string(Level->Value()));
    Level->SetValue(Level->Value() + 1);
    Coin->SetValue(0);
    WindowMgr::Instance()->CloseGroupWindow(0);
    TimerUpdate::Instance()->AddTimer(std::make_shared<Timer>(
        1.1f, false, 0.0f, [] { WindowMgr::Instance()->OpenWindow<MainWindow>(); }));
}

RewardData* GameMgr::DoubleGetRewardData() {
    // A failed lookup leaves the pointer null and is tried again on the next call. A found record
    // is kept, so it has to outlive this cache.
    if (!doubleGetRewardData)
        doubleGetRewardData = RewardMgr::Instance()->GetRewardData(RewardType::DoubleGet);
    return doubleGetRewardData;
}

}  // namespace game
