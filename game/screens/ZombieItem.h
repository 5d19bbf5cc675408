#pragma once
// One special zombie type in the zombie dialog: icon, name, description, level and progress,
// its special effect and extra spawn chance; while locked, an unlock for coins and one paid
// step by step with videos (the counter shows the videos watched since the dialog opened);
// once unlocked, a level for coins or several for a video.
#include "engine/core/Component.h"
#include "game/core/MsgArgs.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class CorpseData;

class SpecialZombieItem : public engine::Component {
public:
    CorpseData* data = nullptr;
    engine::Image* imgIcon = nullptr;
    engine::Text* txtTittle = nullptr;
    engine::Text* txtContent = nullptr;
    engine::Text* txtLevel = nullptr;
    engine::Image* imgFill = nullptr;
    engine::Text* txtAttribute = nullptr;
    engine::Text* txtProbability = nullptr;
    engine::Button* btnUpgrade = nullptr;
    engine::Text* txtCost = nullptr;
    engine::GameObject* goNone = nullptr;
    engine::Button* btnAdUpgrade = nullptr;
    engine::Text* txtLevelCount = nullptr;
    engine::GameObject* goCanUse = nullptr;
    engine::Text* txtUnlockLevel = nullptr;
    engine::GameObject* goLock = nullptr;
    engine::Button* btnUnlock = nullptr;
    engine::Text* txtUnlockCost = nullptr;
    engine::GameObject* goUnlockNone = nullptr;
    engine::Button* btnAdUnlock = nullptr;
    engine::Text* txtAdCount = nullptr;
    int freeLevelUpCount = 0;
    // Videos planned for an unlock (1 to 3) and watched since the dialog opened.
    int adMaxCount = 1;
    int AdCount() const { return adCount_; }
    void SetAdCount(int v) { adCount_ = v; }

    void Init(CorpseData* d);
    void Enter();
    void Close();
    void RefreshData();
    void RefreshAdBtn();

    void OnDestroy() override;

private:
    void OnBtnUpgrade();
    void OnBtnUnlock();
    void OnBtnAdUpgrade();
    void OnBtnAdUnlock();
    void AdUpgradeSuccess();
    void AdUnlockSuccess();
    void OnCoinChange(double coin);
    void OnGameLevelChange(int level);
    void OnUnlockChange(bool unlocked);
    void OnLevelUp(CorpseData* d);
    void OnAdMsg(const MsgArgs& objs);

    int adCount_ = 0;
    bool entered_ = false;
    // What the texts show now: they are written again only when these change, so that the
    // balance's ten ticks a second rebuild no strings while the dialog is open.
    int shownLevel_ = -1;
    double shownCost_ = -1;
    double shownUnlockCost_ = -1;
    int shownFree_ = -1;
    int shownAdCount_ = -1;
    int shownAdMax_ = -1;
};

}  // namespace game
