#include "app/autoplay/Choices.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "game/battle/BaseBuilding.h"
#include "game/battle/BuildLayer.h"
#include "game/battle/FloorUnlockUI.h"
#include "game/battle/LevelScene.h"
#include "game/battle/SceneMgr.h"
#include "game/economy/GameMgr.h"
#include "game/economy/UpgradeData.h"
#include "game/economy/UpgradeMgr.h"
#include "game/persistence/LocalBindFloatValue.h"
#include "game/refdata/RefCorpse.h"
#include "game/refdata/RefUpgradeData.h"
#include "game/screens/MainWindow.h"
#include "game/zombies/CorpseData.h"
#include "game/zombies/CorpseMgr.h"

namespace app {

using game::EnumUpgradeItem;

namespace {

// Zombies a second a player sends who holds the button from a full stock to empty and waits for
// it to fill again: the hold sends 3 a second, then the refill rests 1 s and adds one every
// 0.25 s, sped up by the refill upgrades.
double SendRate(double stock, double growSpeed) {
    return stock / (stock / 3.0 + 1.0 + 0.25 * stock / (1.0 + growSpeed));
}

// What a zombie type adds: a share of the horde with its ability. Unlocking brings the type in
// (and its levels on offer); a level raises its share and its ability a little.
constexpr double kUnlockGain = 0.08;
constexpr double kZombieLevelGain = 0.012;
// A floor that did not open by itself stops the game until it is bought.
constexpr double kFloorGain = 100.0;

struct Rates {
    double stock = 8, growSpeed = 0, send = 1, floors = 1, running = 5;
};

Rates ReadRates(const SendStyle& style) {
    Rates r;
    game::UpgradeMgr* um = game::UpgradeMgr::Instance();
    r.stock = game::MainWindow::MaxContinuousCreate + um->GetGainAdd(EnumUpgradeItem::GrowCapacity);
    r.growSpeed = um->GetGainAdd(EnumUpgradeItem::GrowSpeed);
    r.send = style.rare ? r.stock / 120.0 : SendRate(r.stock, r.growSpeed);
    if (game::LevelScene* level = game::SceneMgr::Instance()->CurLevel) {
        if (level->Building) {
            int open = 0;
            for (game::BuildLayer* f : level->Building->LayerList)
                if (f && f->IsUnlock && f->IsUnlock->Value()) ++open;
            r.floors = std::max(open, 1);
        }
        if (level->RunBonus) {
            const double per =
                game::LevelScene::RunBonusPerCorpse + um->GetGainAdd(EnumUpgradeItem::RunBonus);
            r.running = std::max(5.0, (level->RunBonus->Value() - 1.0) / per);
        }
    }
    return r;
}

// Relative rise of the progress rate: half from floor damage, half from income; more zombies
// arriving raise both.
double UpgradeGain(const game::UpgradeData& u, const Rates& r) {
    game::UpgradeMgr* um = game::UpgradeMgr::Instance();
    const EnumUpgradeItem item = u.RefData->UpgradeItem;
    const double g = u.RefData->GainPerLevel;
    const double total = um->GetGainAdd(item);
    switch (item) {
        case EnumUpgradeItem::Revenue:
            return 0.5 * g / (1.0 + total);
        case EnumUpgradeItem::AttackPower:
            return 0.5 * g / (1.0 + total);
        case EnumUpgradeItem::ZombieLife:
            // Tougher zombies: more of them get through the fire.
            return 0.5 * g / (1.0 + total);
        case EnumUpgradeItem::GrowSpeed:
            return r.send > 0 && !std::isnan(r.send)
                       ? SendRate(r.stock, r.growSpeed + g) / SendRate(r.stock, r.growSpeed) - 1.0
                       : 0.0;
        case EnumUpgradeItem::GrowCapacity:
            return SendRate(r.stock + g, r.growSpeed) / SendRate(r.stock, r.growSpeed) - 1.0;
        case EnumUpgradeItem::RunBonus: {
            const double bonus = 1.0 + (game::LevelScene::RunBonusPerCorpse + total) * r.running;
            return 0.5 * g * r.running / bonus;
        }
        case EnumUpgradeItem::AdditionalZombie:
            return r.send > 0 ? (g * r.floors / 60.0) / r.send : 0.0;
        case EnumUpgradeItem::VideoTime:
            return 0.002 * g / 30.0;
        case EnumUpgradeItem::LowerUnlockCost:
            return 0.002;
        case EnumUpgradeItem::AttackSpeed:
            return 0.0;
    }
    return 0.0;
}

}  // namespace

std::string Choice::Key() const {
    return What() + "#" + std::to_string(nextLevel);
}

std::string Choice::What() const {
    switch (kind) {
        case Kind::Upgrade:
            return std::string(diamonds ? "epic " : "upgrade ") +
                   std::string(game::EnumName(upgrade->RefData->UpgradeItem));
        case Kind::Unlock:
            return "unlock " + std::string(game::EnumName(corpse->RefData->CorpseType));
        case Kind::ZombieLevel:
            return "zombie " + std::string(game::EnumName(corpse->RefData->CorpseType));
        case Kind::Floor:
            return "floor " + std::to_string(nextLevel);
    }
    return "";
}

bool Choice::Affordable() const {
    game::GameMgr* gm = game::GameMgr::Instance();
    return diamonds ? gm->Diamond->Value() >= price : gm->Coin->Value() >= price;
}

void ListChoices(const SendStyle& style, std::vector<Choice>& out) {
    out.clear();
    const Rates rates = ReadRates(style);
    game::UpgradeMgr* um = game::UpgradeMgr::Instance();
    int commonRow = 0, epicRow = 0;
    for (const auto& u : um->UpgradeList) {
        const bool epic = u->RefData->UpgradeType == game::EnumUpgradeType::Epic;
        const bool capacity = u->RefData->UpgradeItem == EnumUpgradeItem::GrowCapacity;
        // The capacity row sits first in the zombie dialog, not in the upgrade dialog.
        const int row = capacity ? 0 : (epic ? epicRow++ : commonRow++);
        if (u->IsMaxLevel()) continue;
        Choice c;
        c.kind = Choice::Kind::Upgrade;
        c.upgrade = u.get();
        c.row = row;
        c.diamonds = epic;
        c.price = u->GetCost();
        c.gain = UpgradeGain(*u, rates);
        c.nextLevel = u->Level() + 1;
        out.push_back(c);
    }
    game::CorpseMgr* cm = game::CorpseMgr::Instance();
    int zombieRow = 1;  // after the capacity row
    for (const auto& z : cm->CorpseDataList) {
        if (!z->IsSpecial()) continue;
        const int row = zombieRow++;
        if (!z->CanUse()) continue;
        Choice c;
        c.corpse = z.get();
        c.row = row;
        if (!z->IsUnlock.Value()) {
            if (!cm->PreDataUnlock(z.get())) continue;
            c.kind = Choice::Kind::Unlock;
            c.price = z->UnlockCost.Value();
            c.gain = kUnlockGain;
            c.nextLevel = 1;
        } else {
            if (z->IsMaxLevel()) continue;
            c.kind = Choice::Kind::ZombieLevel;
            c.price = z->GetCost();
            c.gain = kZombieLevelGain;
            c.nextLevel = z->Level() + 1;
        }
        out.push_back(c);
    }
    if (auto* unlock = engine::World::Instance().FindObjectOfType<game::FloorUnlockUI>())
        if (game::BuildLayer* f = unlock->Offered(); f && unlock->IsShown()) {
            Choice c;
            c.kind = Choice::Kind::Floor;
            c.floor = f;
            c.price = f->GetUnlockCost();
            c.gain = kFloorGain;
            c.nextLevel = f->Layer();
            out.push_back(c);
        }
    for (Choice& c : out)
        c.score = c.gain / std::max(c.price, 1e-9);
    std::stable_sort(out.begin(), out.end(),
                     [](const Choice& a, const Choice& b) { return a.score > b.score; });
}

const Choice* Best(const std::vector<Choice>& list, bool diamonds) {
    for (const Choice& c : list)
        if (c.diamonds == diamonds && c.gain > 0) return &c;
    return nullptr;
}

}  // namespace app
