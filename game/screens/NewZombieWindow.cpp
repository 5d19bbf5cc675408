/*
 * Borrows a zombie model from the object pool, dresses it for display inside a dialog and gives it
 * back afterwards. Open brings the window up and then calls LoadModel, which picks a template,
 * places the model under the display root of the same name and fills the texts. ClearModel
 * reverses the changes made to the pooled object, and runs both before a new model is loaded and
 * when the window closes. commonCorpse, modelAnim_, modelAnimMode_ and scale together describe the
 * borrowed model and are valid only while commonCorpse is set. Opening and closing also stop and
 * restart the game's time scale.
 */
#include "game/screens/NewZombieWindow.h"

#include "engine/anim/Animator.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ObjectPool.h"
#include "game/core/Util.h"
#include "game/screens/DialogParts.h"
#include "game/ui/WindowMgr.h"
#include "game/zombies/CommonCorpse.h"
#include "game/zombies/CorpseData.h"
#include "game/zombies/CorpseMgr.h"

namespace game {

using namespace dialog_parts;

void NewZombieWindow::Open(EnumCorpseType corpseType) {
    WindowMgr::Instance()->OpenWindow<NewZombieWindow>();
    // Asked for only after OpenWindow and checked for null, so a window that did not come up loads
    // no model.
    if (NewZombieWindow* w = Instance()) w->LoadModel(corpseType);
}

void NewZombieWindow::InitCtrl() {
    engine::GameObject* go = gameObject();
    btnOk = Util::GetChildControl<engine::Button>(go, "Root/BG/btnHire");
    txtContent = Util::GetChildControl<engine::Text>(go, "Root/BG/txtContent");
    txtAttribute = Util::GetChildControl<engine::Text>(go, "Root/BG/txtAttribute");
    if (btnOk) btnOk->onClick.Add(engine::MakeHandler(this, &NewZombieWindow::OnBtnOk));
    if (engine::Transform* roots = go->transform()->Find("Root/BG/Zombies"))
        for (int i = 0; i < roots->childCount(); ++i) {
            engine::Transform* t = roots->GetChild(i);
            // Keyed by object name because LoadModel searches with the template's name. A new
            // template therefore needs a child of exactly that name; of two children with one
            // name, the later wins.
            tranRootDic[t->gameObject()->name] = t;
        }
}

void NewZombieWindow::LoadModel(EnumCorpseType corpseType) {
    // The former model goes back even when the new type turns out to have no data; in that case
    // the dialog stays without a model and keeps its earlier texts.
    ClearModel();
    CorpseData* data = CorpseMgr::Instance()->GetCorpseData(corpseType);
    if (!data) return;
    // Drawn once and kept, since the pick is random: the display root and the pooled model must
    // both use the same name.
    const std::string name = data->RefData->GetRandomPrefabName();
    auto root = tranRootDic.find(name);
    if (root == tranRootDic.end()) {
        // Without its display root the model would stand in the canvas at its own tiny size.
        engine::Log::Error("NewZombieWindow: no display root for " + name);
    } else if (engine::GameObject* go = ObjectPool::Instance()->Get("Person", name, true)) {
        commonCorpse = Util::AddMissingComponent<CommonCorpse>(go);
        // The model's own scale is read before it moves under the display root, set again after
        // the move, and kept so that ClearModel can restore it.
        scale = go->transform()->localScale();
        go->transform()->SetParent(root->second, false);
        go->transform()->SetLocalPosition({0, 0, 0});
        go->transform()->SetLocalRotation(engine::Quaternion::identity());
        go->transform()->SetLocalScale(scale);
        commonCorpse->Init(data);
        // On show only: the model is none of the level's zombies, and must not report to the
        // level (which may go before the pooled model does).
        commonCorpse->Retire();
        // Init puts the zombie on the battle's layer; the dialog's view draws only "UI".
        ChangeLayer(go->transform(), "UI");
        // The animator is looked for on the model's first child, not on the pooled object itself.
        // If there is none, modelAnim_ stays null and ClearModel has no clock to restore.
        engine::Transform* model = go->transform()->GetChild(0);
        modelAnim_ = model ? model->gameObject()->GetComponent<engine::Animator>() : nullptr;
        if (modelAnim_) {
            // The idle must play while the battle's clock stands at 0.
            modelAnimMode_ = static_cast<int>(modelAnim_->updateMode);
            modelAnim_->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
        }
        commonCorpse->PlayIdle();
    }
    // Reached without a model too, so a missing display root or an empty pool result still leaves
    // the player a description to read.
    SetLabel(txtContent, data->RefData->Content);
    SetLabel(txtAttribute, data->GetSpecialDec());
}

// Does nothing when no model is held, so LoadModel and OnClose can both call it freely. The clock
// mode and scale have to be restored because the same object may next be taken from the pool for
// another use.
void NewZombieWindow::ClearModel() {
    if (!commonCorpse) return;
    engine::GameObject* go = commonCorpse->gameObject();
    if (modelAnim_)
        modelAnim_->updateMode = static_cast<engine::AnimatorUpdateMode>(modelAnimMode_);
    modelAnim_ = nullptr;
    ChangeLayer(go->transform(), "Default");
    ObjectPool::Instance()->Recycle(go);
    go->transform()->SetLocalScale(scale);
    commonCorpse = nullptr;
}

void NewZombieWindow::ChangeLayer(engine::Transform* tran, const std::string& layer) {
    if (!tran) return;
    const int index = engine::LayerMask::NameToLayer(layer);
    // An unknown layer name gives a negative index, and the whole subtree then keeps the layers it
    // has.
    if (index < 0) return;
    tran->gameObject()->layer = index;
    for (int i = 0; i < tran->childCount(); ++i)
        ChangeLayer(tran->GetChild(i), layer);
}

void NewZombieWindow::OnOpen() {
    engine::Time::SetTimeScale(0);
}

void NewZombieWindow::OnClose() {
    BaseWindow::OnClose();
    ClearModel();
    // Sets normal speed outright; the scale in force before the dialog opened is not remembered.
    engine::Time::SetTimeScale(1);
}

void NewZombieWindow::OnDestroy() {
    BaseWindowWrapper<NewZombieWindow>::OnDestroy();
    // Only forgets the pointers. Giving the model back to the pool is the work of OnClose.
    commonCorpse = nullptr;
    modelAnim_ = nullptr;
    tranRootDic.clear();
}

void NewZombieWindow::OnBtnOk() {
    CloseWindow();
}

}  // namespace game
