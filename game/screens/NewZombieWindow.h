#pragma once
// Presents a zombie type that has just joined the horde: its model turning in the dialog (on a
// display root named after the model template), its description and its special effect. The
// battle stands still while it is open; the dialog's animation and the model's idle run on
// unscaled time.
#include <map>
#include <string>

#include "engine/core/Vector3.h"
#include "game/refdata/EnumCorpseType.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Animator;
class Button;
class Text;
class Transform;
}  // namespace engine

namespace game {

class CommonCorpse;

class NewZombieWindow : public BaseWindowWrapper<NewZombieWindow> {
public:
    engine::Button* btnOk = nullptr;
    engine::Text* txtContent = nullptr;
    engine::Text* txtAttribute = nullptr;
    std::map<std::string, engine::Transform*> tranRootDic;
    CommonCorpse* commonCorpse = nullptr;
    engine::Vector3 scale;

    // Opens the dialog and shows the type's model in it.
    static void Open(EnumCorpseType corpseType);
    void LoadModel(EnumCorpseType corpseType);
    void ClearModel();
    // Moves the object and everything below it to the named layer.
    static void ChangeLayer(engine::Transform* tran, const std::string& layer);

    void InitCtrl() override;
    void OnOpen() override;
    void OnClose() override;
    void OnDestroy() override;

private:
    void OnBtnOk();

    // The model's animator and the clock it ran on before the dialog took it.
    engine::Animator* modelAnim_ = nullptr;
    int modelAnimMode_ = 0;
};

}  // namespace game
