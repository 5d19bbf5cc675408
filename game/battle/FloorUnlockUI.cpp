#include "game/battle/FloorUnlockUI.h"

#include <any>

#include "engine/assets/Prefabs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/battle/BaseBuilding.h"
#include "game/battle/BuildLayer.h"
#include "game/battle/CameraMgr.h"
#include "game/battle/LevelScene.h"
#include "game/battle/SceneMgr.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/core/UtilityText.h"
#include "game/economy/GameMgr.h"
#include "game/economy/UpgradeData.h"
#include "game/refdata/RefUpgradeData.h"

namespace game {

FloorUnlockUI* FloorUnlockUI::Create() {
    const engine::Template* tpl =
        LocalAssetMgr::Instance()->Load_Prefab(std::string(PrefabPath) + "/" + PrefabName);
    if (!tpl) return nullptr;
    engine::GameObject* go = engine::Prefabs::Instantiate(*tpl);
    go->name = PrefabName;
    // One widget for the whole run: it follows whichever level is on screen.
    engine::World::Instance().DontDestroyOnLoad(go);
    FloorUnlockUI* ui = Util::AddMissingComponent<FloorUnlockUI>(go);
    ui->Init();
    return ui;
}

void FloorUnlockUI::Init() {
    if (hasInit) return;  // once: a second round of listeners would run every trigger twice
    hasInit = true;
    txtLevel = Util::GetChildControl<engine::Text>(this, "Canvas/level");
    txtCost = Util::GetChildControl<engine::Text>(this, "Canvas/TextEfficiency");
    btnUnlock = Util::GetChildControl<engine::Button>(this, "Canvas/btnUpgrade");
    engine::Transform* none = transform()->Find("Canvas/btnUpgrade/None");
    goNone = none ? none->gameObject() : nullptr;
    canvas = Util::GetChildControl<engine::Canvas>(this, "Canvas");
    Listen(true);
    CheckOpen();
    if (canvas) canvas->SetWorldCamera(CameraMgr::Instance()->MainCam);
}

void FloorUnlockUI::Listen(bool on) {
    GameMgr* gm = GameMgr::HasInstance() ? GameMgr::Instance() : nullptr;
    if (on) {
        if (btnUnlock)
            btnUnlock->onClick.Add(engine::MakeHandler(this, &FloorUnlockUI::OnBtnClick));
        Send::RegisterMsg(SendType::BuildLayerDeath,
                          engine::MakeHandler(this, &FloorUnlockUI::OnLayerDeath));
        // A floor that opens after the offer was made (the floors of a level that came on
        // screen later hear of a death after this widget does) is no longer on offer.
        Send::RegisterMsg(SendType::BuildLayerUnlock,
                          engine::MakeHandler(this, &FloorUnlockUI::OnLayerUnlock));
        if (gm && gm->Coin)
            gm->Coin->AddListener(engine::MakeHandler(this, &FloorUnlockUI::OnCoinChange), true);
        if (gm && gm->Level)
            gm->Level->AddListener(engine::MakeHandler(this, &FloorUnlockUI::OnLevelChange));
        Send::RegisterMsg(SendType::Upgrade, engine::MakeHandler(this, &FloorUnlockUI::OnUpgrade));
        return;
    }
    // The bus forgets a destroyed component by itself; the purse and the level do not.
    if (gm && gm->Coin)
        gm->Coin->RemoveListener(engine::MakeHandler(this, &FloorUnlockUI::OnCoinChange));
    if (gm && gm->Level)
        gm->Level->RemoveListener(engine::MakeHandler(this, &FloorUnlockUI::OnLevelChange));
}

void FloorUnlockUI::OnDestroy() {
    if (hasInit) Listen(false);
}

bool FloorUnlockUI::IsShown() const {
    return gameObject()->activeSelf();
}

void FloorUnlockUI::Show(bool show) {
    gameObject()->SetActive(show);
}

void FloorUnlockUI::CheckOpen() {
    buildLayer = nullptr;
    LevelScene* scene = SceneMgr::HasInstance() ? SceneMgr::Instance()->CurLevel : nullptr;
    BaseBuilding* building = scene ? scene->Building : nullptr;
    BuildLayer* highest = building ? building->GetHighestLayer() : nullptr;
    if (highest && !highest->IsAlive->Value())
        buildLayer = building->GetBuildLayer(highest->Layer() + 1);
    Show(buildLayer != nullptr);
    if (!buildLayer) return;
    const double cost = buildLayer->GetUnlockCost();
    if (txtLevel) txtLevel->SetText(Utility::Text::Format("Floor {0}", buildLayer->Layer()));
    if (txtCost) txtCost->SetText(ToolMgr::GetCoinString(cost));
    if (goNone) goNone->SetActive(GameMgr::Instance()->Coin->Value() < cost);
    pos.y = buildLayer->GetLayerMidHigh();
    transform()->SetPosition(pos);
}

void FloorUnlockUI::Update() {
    // The building sinks for a while after a floor falls, and the offer is made as it starts:
    // the widget keeps beside its floor all the way down.
    if (!buildLayer) return;
    const float y = buildLayer->GetLayerMidHigh();
    if (y == pos.y) return;
    pos.y = y;
    transform()->SetPosition(pos);
}

void FloorUnlockUI::OnBtnClick() {
    if (buildLayer && buildLayer->TryUnlockByCoin()) CheckOpen();
}

void FloorUnlockUI::OnCoinChange(double obj) {
    if (buildLayer && goNone) goNone->SetActive(obj < buildLayer->GetUnlockCost());
}

void FloorUnlockUI::OnLevelChange(int) {
    CheckOpen();
}

void FloorUnlockUI::OnLayerDeath(const MsgArgs&) {
    CheckOpen();
}

void FloorUnlockUI::OnLayerUnlock(const MsgArgs&) {
    CheckOpen();
}

void FloorUnlockUI::OnUpgrade(const MsgArgs& objs) {
    auto* const* data = std::any_cast<UpgradeData*>(&objs[0]);
    if (data && *data && (*data)->RefData &&
        (*data)->RefData->UpgradeItem == EnumUpgradeItem::LowerUnlockCost)
        CheckOpen();
}

}  // namespace game
