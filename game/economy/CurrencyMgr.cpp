/*
 * Each setter changes the field, writes it to LocalDataBuffer and then sends its message, so the
 * balance is already stored when the change is announced. Spending goes through the matching check
 * and then the setter. Init has to run first, or the setters would start from 0 and overwrite the
 * saved balances.
 */
#include "game/economy/CurrencyMgr.h"

#include "engine/core/Log.h"
#include "game/core/Send.h"
#include "game/economy/GameMgr.h"
#include "game/persistence/LocalDataBuffer.h"

namespace game {

void CurrencyMgr::Init() {
    gold = LocalDataBuffer::GetDouble(GOLD, 0);
    diamond = LocalDataBuffer::GetInt(DiamondKey, 0);
    Send::SendMsg(SendType::GoldChange, gold, gold);
}

void CurrencyMgr::SetGold(double value) {
    const double old = gold;
    gold = GameMgr::FiniteCoin(value, old);
    LocalDataBuffer::SetDouble(GOLD, gold);
    // Sends the change really applied: adding 5 at MaxCoin announces 0.
    Send::SendMsg(SendType::GoldChange, gold - old, gold);
}

void CurrencyMgr::SetDiamond(int value) {
    const int old = diamond;
    diamond = value;
    LocalDataBuffer::SetInt(DiamondKey, diamond);
    // Widened before subtracting, so a change from -2000000000 to 2000000000 does not overflow an
    // int.
    Send::SendMsg(SendType::DiamondChange, static_cast<double>(diamond) - old, diamond);
}

bool CurrencyMgr::MinusGold(double value) {
    if (IsCanMinusGold(value)) {
        SetGold(gold - value);
        return true;
    }
    Send::SendMsg(SendType::ShowTip, std::string("Not Enough Gold"));
    engine::Log::Error("Not Enough Gold");
    return false;
}

bool CurrencyMgr::MinusDiamond(int value) {
    if (IsCanMinusDiamond(value)) {
        SetDiamond(diamond - value);
        return true;
    }
    engine::Log::Error("Not Enough Diamond");
    return false;
}

}  // namespace game
