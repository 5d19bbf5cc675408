/*
 * Holds the rules of one zombie type's progress: prices, levelling, unlocking by coins or by
 * advertisement, and the values that follow from its level. The Can methods test without changing
 * anything, and the Try methods repeat the test, take the payment and pass on to LevelUp or
 * DoUnlock, which charge nothing themselves. Level, unlock flag and remaining cost are stored
 * under keys built from the type's Id, while prices are worked out anew from the current game
 * level.
 */
#include "game/zombies/CorpseData.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "game/core/Send.h"
#include "game/core/UtilityText.h"
#include "game/economy/GameMgr.h"
#include "game/economy/LevelSteps.h"
#include "game/persistence/LocalDataBuffer.h"
#include "game/zombies/CorpseMgr.h"

namespace game {
namespace {

std::string Key(const char* format, const RefCorpse& ref) {
    return Utility::Text::Format(format, ref.Id);
}

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace

// GetMaxUnlockCost reads RefData, so RefData must stay declared ahead of UnlockCost in the class:
// members are initialised in declaration order.
CorpseData::CorpseData(const RefCorpse& ref)
    : RefData(&ref),
      IsUnlock(Key(UnlockKey, ref), ref.CorpseType == EnumCorpseType::Common),
      UnlockCost(Key(UnlockCostKey, ref), GetMaxUnlockCost()) {
    level = LocalDataBuffer::GetInt(Key(LevelKey, ref), 1);
    // A MaxLevel below 1 would give std::clamp an upper bound under its lower one, which is
    // undefined. A stored level outside the range is corrected and saved back.
    const int top = std::max(RefData->MaxLevel, 1);
    if (level > top || level < 1) SetLevel(std::clamp(level, 1, top));
}

void CorpseData::SetLevel(int v) {
    level = v;
    LocalDataBuffer::SetInt(Key(LevelKey, *RefData), level);
}

bool CorpseData::CanUse() const {
    return GameMgr::Instance()->GameLevel() >= RefData->UnlockLevel;
}

// With BaseCost 100, CostAdd 1.5 and a LevelFactor of 2, the step from level 2 costs 100 * 2.25 *
// 2 = 450.
double CorpseData::GetCost(int lvl) const {
    const float power = std::pow(RefData->CostAdd, static_cast<float>(lvl));
    float cost = RefData->BaseCost * power;
    cost *= GameMgr::Instance()->LevelFactor();
    return static_cast<double>(cost);
}

double CorpseData::GetMaxUnlockCost() const {
    return static_cast<double>(RefData->UnlockCost * GameMgr::Instance()->LevelFactor());
}

bool CorpseData::CanLevelUp() const {
    return IsUnlock.Value() && level < RefData->MaxLevel && CanUse() &&
           GameMgr::Instance()->Coin->Value() >= GetCost(level);
}

// The exact complement of CanLevelUp on coins: a balance equal to the price counts as enough
// there, so the two are not both true.
bool CorpseData::CanLevelUpByAd() const {
    return IsUnlock.Value() && level < RefData->MaxLevel && CanUse() &&
           GameMgr::Instance()->Coin->Value() < GetCost(level);
}

bool CorpseData::TryLevelUp() {
    if (!IsUnlock.Value() || !CanLevelUp()) return false;
    LocalBindDoubleValue& coin = *GameMgr::Instance()->Coin;
    // The price depends on level, so it must be taken before LevelUp raises it.
    coin.SetValue(coin.Value() - GetCost(level));
    LevelUp(1);
    return true;
}

void CorpseData::LevelUp(int count) {
    if (level >= RefData->MaxLevel) return;
    // A count below one would take levels away.
    if (count < 1) {
        engine::Log::Warning("CorpseData.LevelUp: count " + std::to_string(count) + " ignored");
        return;
    }
    // Limiting count first keeps the addition from overflowing on a huge count. From level 8 of
    // 10, a count of 5 gives 13, cut to 10.
    SetLevel(std::min(level + std::min(count, RefData->MaxLevel), RefData->MaxLevel));
    OnLevelUp.Invoke(this);
    Send::SendMsg(SendType::UpgradeCorpse, this);
}

int CorpseData::GetFreeUpgradeLevel() const {
    const float budget = GameMgr::Instance()->GetEarnPerSec() * 240.0f;
    return LevelsWithin(budget, level, RefData->MaxLevel, [this](int l) { return GetCost(l); });
}

// PreDataUnlock asks for the type whose Id is one lower to be unlocked already; a type without
// such a predecessor passes.
bool CorpseData::CanUnlockByCoin() const {
    return CorpseMgr::Instance()->PreDataUnlock(this) && !IsUnlock.Value() &&
           UnlockCost.Value() <= GameMgr::Instance()->Coin->Value();
}

bool CorpseData::TryUnlock() {
    if (!CanUnlockByCoin()) return false;
    LocalBindDoubleValue& coin = *GameMgr::Instance()->Coin;
    coin.SetValue(coin.Value() - UnlockCost.Value());
    DoUnlock();
    return true;
}

bool CorpseData::CanUnlockByAd() const {
    return !IsUnlock.Value() && CorpseMgr::Instance()->PreDataUnlock(this) &&
           GameMgr::Instance()->Coin->Value() < UnlockCost.Value();
}

void CorpseData::TryUnlockByAd(bool direct) {
    if (!CanUnlockByAd()) return;
    const float paid = 240.0f * GameMgr::Instance()->GetEarnPerSec();
    // The remainder is kept between calls. At 2 coins per second each call takes 480: a cost of
    // 1000 falls to 520, then 40, and the third call unlocks.
    UnlockCost.SetValue(GameMgr::FiniteSum(UnlockCost.Value(), -static_cast<double>(paid)));
    if (UnlockCost.Value() <= 0 || direct) DoUnlock();
}

void CorpseData::DoUnlock() {
    IsUnlock.SetValue(true);
    // Makes the manager return this type at its next GetCreateCorpseData, ahead of the random
    // draw.
    CorpseMgr::Instance()->OnCorpseUnlock(this);
    Send::SendMsg(SendType::CorpseUnlock, this);
}

// CorpseMgr runs this for the whole roster when the game level changes. The new unlock price uses
// the level factor at that moment, so the game level has to be raised first.
void CorpseData::Reset() {
    SetLevel(1);
    IsUnlock.SetValue(RefData->CorpseType == EnumCorpseType::Common);
    UnlockCost.SetValue(GetMaxUnlockCost());
    OnLevelUp.Invoke(this);
    Send::SendMsg(SendType::UpgradeCorpse, this);
}

// The gain grows with level: GainPerLevel 0.1 at level 5 gives g = 0.5, so Speed returns 2.0 and
// Boom 450. For Coin, a LevelFactor of 2 gives 3000.
float CorpseData::GetSpecialProperty() const {
    const float g = GetGainAdd();
    switch (RefData->CorpseType) {
        case EnumCorpseType::Common:
            return 0;
        case EnumCorpseType::Speed:
            return g + 1.5f;
        case EnumCorpseType::HighHp:
            return g + 4.0f;
        case EnumCorpseType::Mage:
            return g + 2.0f;
        case EnumCorpseType::Shield:
            return g + 0.3f;
        case EnumCorpseType::Laugh:
            return (g + 1.0f) * 2.5f;
        case EnumCorpseType::Coin:
            return GameMgr::Instance()->LevelFactor() * 1000.0f * (g + 1.0f);
        case EnumCorpseType::Boom:
            return (g + 1.0f) * 300.0f;
    }
    return 0;
}

std::string CorpseData::GetSpecialDec() const {
    return Utility::Text::Format(RefData->Effect, GetSpecialProperty());
}

float CorpseData::GetAppear() const {
    // The draw in GetCreateCorpseData sums special types alone, so this weight takes no part in
    // it.
    if (!IsSpecial()) return 400.0f;
    // Level 1 gives 3/15, a weight of 20.
    return Clamp01(static_cast<float>(level + 2) / 15.0f) * 100.0f;
}

float CorpseData::GetAppearRate() const {
    return Clamp01(static_cast<float>(level + 2) / 15.0f) * 0.25f;
}

std::string_view CorpseData::GetCorpseType() const {
    return GetCorpseType(RefData->CorpseType);
}

std::string_view CorpseData::GetCorpseType(EnumCorpseType type) {
    // Indexed by the enum's number, so the order here must follow EnumCorpseType. A number outside
    // the table falls back to the common actor.
    static constexpr std::array<std::string_view, 8> actors{
        "CommonCorpse", "SpeedCorpse", "HighHpCorpse", "MageCorpse",
        "ShieldCorpse", "LaughCorpse", "CoinCorpse",   "BoomCorpse"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(actors.size()) ? actors[i] : actors[0];
}

}  // namespace game
