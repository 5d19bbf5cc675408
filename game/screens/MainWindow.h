#pragma once
// The screen the player plays on, over the battle: the create button (tapped or held, from a
// stock that refills), the coin, diamond and income counters, the zombies in the current floor,
// the building's damage and the floor's life, the boosts running, the buttons to the dialogs
// with their red dots, a reward flying across every 45 s, tip buttons at its side every 90 s,
// the three-step guide, and the coin and diamond flights that pay rewards out.
#include <memory>
#include <random>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "game/core/MsgArgs.h"
#include "game/refdata/RewardType.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/BezierUiFlyProxy.h"

namespace engine {
class Animator;
class Button;
class EventTrigger;
class Image;
class Text;
class Transform;
struct PointerEventData;
}  // namespace engine

namespace game {

class LocalBindIntValue;
class UpgradeData;
class BuildLayer;
class LevelScene;
class InformationItem;

class MainWindow : public BaseWindowWrapper<MainWindow> {
public:
    static constexpr int MaxContinuousCreate = 8;
    static constexpr float CreateCoolTime = 1.0f;
    static constexpr float DefaultCreatePerSec = 3.0f;
    static constexpr float RefillInterval = 0.25f;
    static constexpr int MaxTips = 4;
    static constexpr float ShowTipInter = 90.0f;
    static constexpr float ShowFlyInter = 45.0f;
    static constexpr float FlyTime = 20.0f;
    static constexpr float RewardPayDelay = 1.5f;
    static constexpr int GuideCount = 3;
    static constexpr int RateCreateCount = 400;

    // Saved: the create stock, the highest guide step shown, zombies sent with the button.
    std::unique_ptr<LocalBindIntValue> canCreateCount;
    std::unique_ptr<LocalBindIntValue> guideIndex;
    std::unique_ptr<LocalBindIntValue> createCorpseCount;

    bool isPress = false;
    float timer = 0;
    float coolTimer = 0;
    bool isCool = false;
    float progressTimer = 0, flyTimer = 0, showTipTimer = 0;
    std::vector<engine::Vector3> flyPath;
    RewardType flyRewardType = RewardType::AddCoin;
    bool isShowGuide = false;
    engine::Color greenColor;
    engine::Tween sldTweener;
    // The fly path sampled on its Catmull-Rom curve, 10 points a stretch, with the length run
    // up to each sample: the reward moves along it at an even speed.
    std::vector<engine::Vector3> flySamples;
    std::vector<float> flyLengths;
    float flyElapsed = 0;
    bool isFlying = false;
    // The flying reward's draws come from a stream of its own, seeded once from the game's:
    // when a reward shows up must not change how the battle's zombies move.
    std::minstd_rand flyRandom;
    std::unique_ptr<BezierUiFlyProxy> coinFlyProxy, diamondFlyProxy;
    engine::GameObject* tranFlyPos = nullptr;
    UpgradeData* corpseCapacityData = nullptr;
    UpgradeData* zombieCreateUpgradeData = nullptr;
    // The tip buttons on screen, oldest first.
    std::vector<InformationItem*> showInformationItemList;

    // Controls, found once at creation.
    engine::EventTrigger* btnAdd = nullptr;
    engine::Animator* animBtnCreate = nullptr;
    engine::Image* sldCool = nullptr;
    engine::Text* txtCorpseCount = nullptr;
    engine::Animator* animZombieCountTip = nullptr;
    engine::Text* txtCoin = nullptr;
    engine::Button* btnAddCoin = nullptr;
    engine::Text* txtCoinAdd = nullptr;
    engine::Text* txtDiamond = nullptr;
    engine::Button* btnUpgrade = nullptr;
    engine::Animator* animUpgradeTip = nullptr;
    engine::GameObject* goUpgradeTip = nullptr;
    engine::Button* btnTask = nullptr;
    engine::Animator* animTaskTip = nullptr;
    engine::GameObject* goTaskCount = nullptr;
    engine::Text* txtTaskCount = nullptr;
    engine::Button* btnSpecial = nullptr;
    engine::Animator* animSpecialTip = nullptr;
    engine::GameObject* goSpecialTip = nullptr;
    engine::Button* btnSpin = nullptr;
    engine::Button* btnFly = nullptr;
    engine::GameObject* goDoubleGet = nullptr;
    engine::GameObject* goDoubleSpeed = nullptr;
    engine::GameObject* goCoin = nullptr;
    engine::Image* imgProgressFill = nullptr;
    engine::Image* imgLife = nullptr;
    engine::Text* txtFloor = nullptr;
    engine::Transform* tranTip = nullptr;
    engine::Transform* tranState = nullptr;
    engine::GameObject* goRunBoost = nullptr;
    engine::Text* txtRunBoost = nullptr;
    engine::GameObject* goSpeedBoost = nullptr;
    engine::Text* txtSpeedBoost = nullptr;
    engine::GameObject* goCoinBoost = nullptr;
    engine::Text* txtCoinBoost = nullptr;
    engine::GameObject* goGuide = nullptr;
    engine::Animator* animTip = nullptr;
    engine::GameObject* goTip1 = nullptr;
    engine::GameObject* goTip2 = nullptr;
    engine::GameObject* goTip3 = nullptr;

    // Flies coins from the window to the coin counter and pays them 1.5 s later.
    void AddCoinReward(double coin);
    // Flies diamonds to the diamond counter and pays them 1.5 s later.
    void AddDiamondReward(int diamond);
    void ResetCreateCount();
    // Sends one zombie from the stock; nothing when the stock is empty or the level refuses.
    void CreateCorpse();
    // The stock's limit now: the base and the capacity upgrades.
    float MaxCreateCount() const;

    void ShowGuide(int index);
    void HideGuide();
    void ShowFly();
    void ShowTipBtn();
    // A tip button that has slid out leaves the list.
    void HideTipBtn(InformationItem* btn);

    void InitCtrl() override;
    void DestroyUI() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;

private:
    void OnPointerDown(const engine::PointerEventData& data);
    void OnPointerUp(const engine::PointerEventData& data);
    void OnUpgradeClick();
    void OnTaskClick();
    void OnSpecialClick();
    void OnFlyClick();

    void OnCoinChange(double coin);
    void OnDiamondChange(int diamond);
    void OnCreateCountChange(int count);
    void OnGameLevelChange(int level);
    void OnGetRewardChange(double value);
    void OnSpeedRewardChange(double value);

    void OnCorpseCountChangeMsg(const MsgArgs& objs);
    void OnBuildLayerUnlockMsg(const MsgArgs& objs);
    void OnRunBonusMsg(const MsgArgs& objs);
    void OnUpgradeMsg(const MsgArgs& objs);
    void OnTaskStateChangeMsg(const MsgArgs& objs);

    void RefreshCorpseCount();
    void RefreshIncome();
    void RefreshTaskCount();
    void RefreshFloor();
    void RefreshLife();
    void RefreshUpgradeTip();
    void RefreshSpecialTip();

    void WarmTipButtons();
    void BuildFlySamples();
    void StepFly(float dt);
    static LevelScene* Level();
    static BuildLayer* CurFloor();

    bool listening_ = false;
};

}  // namespace game
