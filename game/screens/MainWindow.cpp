/*
 * Drives the play screen: widgets are looked up once, then kept current by listeners on saved and
 * shared values, by Send messages and by a per-frame Update. InitCtrl must run first, because it
 * creates the stock and guide counters and the proxies the other methods use; OnOpen then turns
 * the waypoint objects into a sampled flight path. Input ends in CreateCorpse, which spends the
 * stock that Update refills, and the same counter of zombies sent moves the guide along. The
 * Refresh methods reread live state instead of trusting message arguments, so they can be called
 * at any time and do little when a manager, level or floor is absent.
 */
#include "game/screens/MainWindow.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/TweenShortcuts.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BaseBuilding.h"
#include "game/battle/BuildLayer.h"
#include "game/battle/LevelScene.h"
#include "game/battle/SceneMgr.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/Timer.h"
#include "game/core/TimerUpdate.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/core/UtilityText.h"
#include "game/economy/GameMgr.h"
#include "game/economy/RateMgr.h"
#include "game/economy/RewardData.h"
#include "game/economy/RewardMgr.h"
#include "game/economy/TaskMgr.h"
#include "game/economy/UpgradeData.h"
#include "game/economy/UpgradeMgr.h"
#include "game/persistence/LocalBindDoubleValue.h"
#include "game/persistence/LocalBindFloatValue.h"
#include "game/persistence/LocalBindIntValue.h"
#include "game/refdata/RefBuilding.h"
#include "game/refdata/RefInformation.h"
#include "game/refdata/RefUpgradeData.h"
#include "game/screens/BoostWindow.h"
#include "game/screens/InformationItem.h"
#include "game/zombies/CorpseMgr.h"

namespace game {

using Text = Utility::Text;

namespace {
// Index of the upgrade whose affordability in coins also lights the dot on the special button, see
// RefreshSpecialTip.
constexpr int CapacityUpgradeIndex = 6;
const engine::Color kRed{1, 0.23f, 0.23f, 1};

// Runs f once after the delay. No handle comes back, so a scheduled call cannot be withdrawn; a
// callback that may be outdated by then has to check the state again, as HideGuide does.
void After(float seconds, std::function<void()> f) {
    TimerUpdate::Instance()->AddTimer(std::make_shared<Timer>(seconds, false, 0.0f, std::move(f)));
}

// Accepts null, so callers need not check whether a control was found. It compares the object's
// own flag, not whether its parents are visible, and skips the SetActive call when nothing
// changes.
void SetShown(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// Sets a text only when it changes, so a steady counter builds no strings.
void SetLabel(engine::Text* t, const std::string& s) {
    if (t && t->text() != s) t->SetText(s);
}
}  // namespace

// Null when there is no scene manager or it has no level; asking HasInstance first keeps a mere
// refresh from creating the manager.
LevelScene* MainWindow::Level() {
    return SceneMgr::HasInstance() ? SceneMgr::Instance()->CurLevel : nullptr;
}

// Null as soon as the level, its building or the current floor is missing, so each caller has to
// handle a screen without a floor.
BuildLayer* MainWindow::CurFloor() {
    LevelScene* level = Level();
    return level && level->Building ? level->Building->CurBuildLayer() : nullptr;
}

// The order matters: controls are found first because the value handlers write to them, and the
// colours and upgrade data are set before the listeners whose handlers read them. A control whose
// path is not found stays null and is skipped later.
void MainWindow::InitCtrl() {
    engine::GameObject* go = gameObject();
    if (engine::Transform* t = go->transform()->Find("Root/BG/BtnCollect"))
        btnAdd = Util::AddMissingComponent<engine::EventTrigger>(t->gameObject());
    animBtnCreate = Util::GetChildControl<engine::Animator>(go, "Root/BG/BtnCollect");
    sldCool = Util::GetChildControl<engine::Image>(go, "Root/BG/BtnCollect/sliderBg/slider");
    txtCorpseCount = Util::GetChildControl<engine::Text>(go, "Root/up/BG/imgZombie/Text (1)");
    animZombieCountTip =
        Util::GetChildControl<engine::Animator>(go, "Root/up/BG/imgZombie/Text (1)");
    txtCoin = Util::GetChildControl<engine::Text>(go, "Root/up/BG/coin (1)/Text");
    btnAddCoin = Util::GetChildControl<engine::Button>(go, "Root/up/BG/coin (1)/BtnAdd");
    txtCoinAdd = Util::GetChildControl<engine::Text>(go, "Root/up/BG/coin (2)/Text");
    txtDiamond = Util::GetChildControl<engine::Text>(go, "Root/up/BG/coin/Text");
    btnUpgrade = Util::GetChildControl<engine::Button>(go, "Root/BG/BtnShop");
    animUpgradeTip = Util::GetChildControl<engine::Animator>(go, "Root/BG/BtnShop");
    // Finds plain objects by path, giving null for a missing one instead of failing on
    // gameObject().
    auto object = [go](const char* path) -> engine::GameObject* {
        engine::Transform* t = go->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    };
    goUpgradeTip = object("Root/BG/BtnShop/tip");
    btnTask = Util::GetChildControl<engine::Button>(go, "Root/BtnTask");
    animTaskTip = Util::GetChildControl<engine::Animator>(go, "Root/BtnTask");
    goTaskCount = object("Root/BtnTask/tip");
    txtTaskCount = Util::GetChildControl<engine::Text>(go, "Root/BtnTask/tip/Text");
    btnSpecial = Util::GetChildControl<engine::Button>(go, "Root/BtnSpecial");
    animSpecialTip = Util::GetChildControl<engine::Animator>(go, "Root/BtnSpecial");
    goSpecialTip = object("Root/BtnSpecial/tip");
    btnSpin = Util::GetChildControl<engine::Button>(go, "Root/BtnSpin");
    btnFly = Util::GetChildControl<engine::Button>(go, "Root/fly");
    goDoubleGet = object("Root/fly/Obj/Bonus_1");
    goDoubleSpeed = object("Root/fly/Obj/Bonus_2");
    goCoin = object("Root/fly/Obj/Bonus_3");
    imgProgressFill = Util::GetChildControl<engine::Image>(go, "Root/progress/fillBg/fill");
    imgLife = Util::GetChildControl<engine::Image>(go, "Root/Life/bg/fill");
    txtFloor = Util::GetChildControl<engine::Text>(go, "Root/Life/Floor");
    tranTip = go->transform()->Find("Root/TIPS");
    tranState = go->transform()->Find("Root/State");
    goRunBoost = object("Root/State/zombieBoost");
    txtRunBoost = Util::GetChildControl<engine::Text>(go, "Root/State/zombieBoost/Text");
    goSpeedBoost = object("Root/State/speedBoost");
    txtSpeedBoost = Util::GetChildControl<engine::Text>(go, "Root/State/speedBoost/Text");
    goCoinBoost = object("Root/State/coinBoost");
    txtCoinBoost = Util::GetChildControl<engine::Text>(go, "Root/State/coinBoost/Text");
    goGuide = object("Root/Guide");
    animTip = Util::GetChildControl<engine::Animator>(go, "Root/Tips/Anim");
    goTip1 = object("Root/Tips/Anim/Tip1");
    goTip2 = object("Root/Tips/Anim/Tip2");
    goTip3 = object("Root/Tips/Anim/Tip3");

    // Both edges of the press are needed: holding is timed between them, and the release itself
    // sends a zombie.
    if (btnAdd) {
        btnAdd->AddListener(engine::EventTriggerType::PointerDown,
                            engine::MakeHandler(this, &MainWindow::OnPointerDown));
        btnAdd->AddListener(engine::EventTriggerType::PointerUp,
                            engine::MakeHandler(this, &MainWindow::OnPointerUp));
    }
    if (btnUpgrade) btnUpgrade->onClick.Add(engine::MakeHandler(this, &MainWindow::OnUpgradeClick));
    if (btnTask) btnTask->onClick.Add(engine::MakeHandler(this, &MainWindow::OnTaskClick));
    if (btnSpecial) btnSpecial->onClick.Add(engine::MakeHandler(this, &MainWindow::OnSpecialClick));
    if (btnFly) btnFly->onClick.Add(engine::MakeHandler(this, &MainWindow::OnFlyClick));
    // btnAddCoin and btnSpin do nothing.

    canCreateCount = std::make_unique<LocalBindIntValue>("CreateCount", MaxContinuousCreate);
    // Has to be set before the stock listener is added below, since OnCreateCountChange paints the
    // bar with it.
    greenColor = ToolMgr::HtmlToColor("06EC95");
    flyRandom.seed(static_cast<std::minstd_rand::result_type>(engine::Random::seed()));
    corpseCapacityData = UpgradeMgr::Instance()->GetUpgradeData(CapacityUpgradeIndex);
    zombieCreateUpgradeData = corpseCapacityData;

    GameMgr* gm = GameMgr::Instance();
    gm->Coin->AddListener(engine::MakeHandler(this, &MainWindow::OnCoinChange), true);
    gm->Diamond->AddListener(engine::MakeHandler(this, &MainWindow::OnDiamondChange), true);
    canCreateCount->AddListener(engine::MakeHandler(this, &MainWindow::OnCreateCountChange), true);
    // The floor markers of the progress bar (children of "Root/progress/floors" numbered from 1)
    // join here once the floor widgets exist.
    gm->Level->AddListener(engine::MakeHandler(this, &MainWindow::OnGameLevelChange), true);
    // The reward button stays hidden until ShowFly places it at the start of the path.
    SetShown(btnFly ? btnFly->gameObject() : nullptr, false);

    if (engine::Transform* t = go->transform()->Find("Root/up/BG/coin (1)/Image (2)"))
        coinFlyProxy = std::make_unique<BezierUiFlyProxy>("UI", "FlyCoin", t);
    if (engine::Transform* t = go->transform()->Find("Root/up/BG/coin/Image (2)"))
        diamondFlyProxy = std::make_unique<BezierUiFlyProxy>("UI", "FlyDiamond", t);
    // The children of this pooled object are the waypoints of the reward's flight. Its local
    // position and rotation are reset because a pooled object may carry over earlier values, which
    // would shift the whole path.
    tranFlyPos = ObjectPool::Instance()->Get("UI", "FlyPos", go->transform(), true);
    if (tranFlyPos) {
        tranFlyPos->transform()->SetLocalPosition({0, 0, 0});
        tranFlyPos->transform()->SetLocalRotation(engine::Quaternion::identity());
    }

    // These handlers are also called once by hand with the current value, so a boost that is
    // already running shows its label at once and not only at its next change.
    RewardMgr* rm = RewardMgr::Instance();
    if (RewardData* d = rm->GetRewardData(RewardType::DoubleGet)) {
        d->RewardValueChange.Add(engine::MakeHandler(this, &MainWindow::OnGetRewardChange));
        OnGetRewardChange(d->RewardValue());
    }
    if (RewardData* d = rm->GetRewardData(RewardType::DoubleSpeed)) {
        d->RewardValueChange.Add(engine::MakeHandler(this, &MainWindow::OnSpeedRewardChange));
        OnSpeedRewardChange(d->RewardValue());
    }
    // Zero means no guide step has been shown yet, which is what OnOpen tests before it shows the
    // first one.
    guideIndex = std::make_unique<LocalBindIntValue>("GameGuide", 0);
    createCorpseCount = std::make_unique<LocalBindIntValue>("CreateCorpses", 0);
    WarmTipButtons();
    if (animTip) animTip->keepAnimatorStateOnDisable = true;
    if (animTip) SetShown(animTip->gameObject(), false);
    SetShown(goGuide, false);
}

// Removal builds the same object and method pair that InitCtrl added, so a listener added there
// needs its twin here. The HasInstance checks keep teardown from bringing a manager back to life.
// The window's own stock counter needs no removal, as it goes with the window.
void MainWindow::DestroyUI() {
    // The window lives for the run; this only matters when the whole world goes.
    if (GameMgr::HasInstance()) {
        GameMgr* gm = GameMgr::Instance();
        if (gm->Coin)
            gm->Coin->RemoveListener(engine::MakeHandler(this, &MainWindow::OnCoinChange));
        if (gm->Diamond)
            gm->Diamond->RemoveListener(engine::MakeHandler(this, &MainWindow::OnDiamondChange));
        if (gm->Level)
            gm->Level->RemoveListener(engine::MakeHandler(this, &MainWindow::OnGameLevelChange));
    }
    if (RewardMgr::HasInstance()) {
        if (RewardData* d = RewardMgr::Instance()->GetRewardData(RewardType::DoubleGet))
            d->RewardValueChange.Remove(engine::MakeHandler(this, &MainWindow::OnGetRewardChange));
        if (RewardData* d = RewardMgr::Instance()->GetRewardData(RewardType::DoubleSpeed))
            d->RewardValueChange.Remove(
                engine::MakeHandler(this, &MainWindow::OnSpeedRewardChange));
    }
    ClearMsg();
}

// Brings the labels up to date before the screen shows, and drops a press left from an earlier
// showing, which would otherwise go on sending zombies without a finger down.
void MainWindow::OnPreOpen() {
    RefreshCorpseCount();
    RefreshIncome();
    RefreshTaskCount();
    RefreshFloor();
    RefreshLife();
    isPress = false;
}

// Waypoints are read in world space on each open, and the samples are rebuilt right after so that
// both describe the same path. Until this has run the path is empty and ShowFly does nothing.
void MainWindow::OnOpen() {
    flyPath.clear();
    if (tranFlyPos)
        for (int i = 0; i < tranFlyPos->childCount(); ++i)
            flyPath.push_back(tranFlyPos->child(i)->transform()->position());
    BuildFlySamples();
    if (guideIndex && guideIndex->Value() == 0) ShowGuide(1);
}

// The flag makes repeated calls register once, so a message is never handled twice by this window.
// A message added here must be removed in ClearMsg as well.
void MainWindow::InitMsg() {
    if (listening_) return;
    listening_ = true;
    Send::RegisterMsg(SendType::CorpseCountChange,
                      engine::MakeHandler(this, &MainWindow::OnCorpseCountChangeMsg));
    Send::RegisterMsg(SendType::BuildLayerUnlock,
                      engine::MakeHandler(this, &MainWindow::OnBuildLayerUnlockMsg));
    Send::RegisterMsg(SendType::RunBonus, engine::MakeHandler(this, &MainWindow::OnRunBonusMsg));
    Send::RegisterMsg(SendType::Upgrade, engine::MakeHandler(this, &MainWindow::OnUpgradeMsg));
    Send::RegisterMsg(SendType::TaskStateChange,
                      engine::MakeHandler(this, &MainWindow::OnTaskStateChangeMsg));
}

// Can be called twice, for instance on closing and again from DestroyUI; the second call returns
// at once. The flag is lowered even if Send is already gone, as there is then nothing to
// unregister from.
void MainWindow::ClearMsg() {
    if (!listening_) return;
    listening_ = false;
    if (!Send::HasInstance()) return;
    Send::UnregisterMsg(SendType::CorpseCountChange,
                        engine::MakeHandler(this, &MainWindow::OnCorpseCountChangeMsg));
    Send::UnregisterMsg(SendType::BuildLayerUnlock,
                        engine::MakeHandler(this, &MainWindow::OnBuildLayerUnlockMsg));
    Send::UnregisterMsg(SendType::RunBonus, engine::MakeHandler(this, &MainWindow::OnRunBonusMsg));
    Send::UnregisterMsg(SendType::Upgrade, engine::MakeHandler(this, &MainWindow::OnUpgradeMsg));
    Send::UnregisterMsg(SendType::TaskStateChange,
                        engine::MakeHandler(this, &MainWindow::OnTaskStateChangeMsg));
}

// Restarting the timer makes the first held zombie come a full third of a second after the press,
// not at once from time gathered for refilling.
void MainWindow::OnPointerDown(const engine::PointerEventData&) {
    isPress = true;
    timer = 0;
}

// The release sends one zombie whatever the hold did. A quick tap therefore sends exactly one,
// while a hold of 0.8 s sends two on the way, at about 0.33 s and 0.67 s, and a third on release,
// stock permitting.
void MainWindow::OnPointerUp(const engine::PointerEventData&) {
    isPress = false;
    CreateCorpse();
}

void MainWindow::OnUpgradeClick() {
    WindowMgr::Instance()->OpenWindow("UpgradeWindow");
}
void MainWindow::OnTaskClick() {
    WindowMgr::Instance()->OpenWindow("TaskWindow");
}
void MainWindow::OnSpecialClick() {
    WindowMgr::Instance()->OpenWindow("SpecialZombieWindow");
}

// The button stays tappable after its flight has ended, so this may run with isFlying already
// false. The type passed on is the one drawn when the flight began.
void MainWindow::OnFlyClick() {
    isFlying = false;
    SetShown(btnFly ? btnFly->gameObject() : nullptr, false);
    if (BoostWindow* boost = BoostWindow::Instance()) boost->Open(flyRewardType);
}

// A float, because upgrade gains need not be whole. With a gain of 2 the limit is 8 + 2 = 10.
float MainWindow::MaxCreateCount() const {
    return static_cast<float>(MaxContinuousCreate) +
           UpgradeMgr::Instance()->GetGainAdd(EnumUpgradeItem::GrowCapacity);
}

// Shared by the release and the hold timer. The stock is checked first and lowered only after the
// level has accepted the zombie, so a refusal costs nothing and leaves the guide counter and the
// cooldown alone.
void MainWindow::CreateCorpse() {
    if (canCreateCount->Value() <= 0) return;
    LevelScene* level = Level();
    if (!level || !level->CreateCorpse()) return;
    canCreateCount->SetValue(canCreateCount->Value() - 1);
    // Each zombie sent restarts the pause before refilling, so the stock begins to grow only once
    // sending has stopped for a second.
    isCool = true;
    coolTimer = 0;
    createCorpseCount->SetValue(createCorpseCount->Value() + 1);
    // The counter is saved and rises by one, so each exact value is met once per save, also across
    // restarts. Step 1 comes from OnOpen and ends at 10; step 2 runs from 30 to 40 and step 3 from
    // 60 to 70.
    switch (createCorpseCount->Value()) {
        case 10:
            HideGuide();
            break;
        case 30:
            ShowGuide(2);
            break;
        case 40:
            HideGuide();
            break;
        case 60:
            ShowGuide(3);
            break;
        case 70:
            HideGuide();
            break;
        default:
            break;
    }
    // Equality, not a threshold, keeps the rating request to a single time, at the 400th zombie.
    if (createCorpseCount->Value() == RateCreateCount) RateMgr::Instance()->ShowRate();
    if (animBtnCreate) animBtnCreate->SetTrigger("Press");
}

// One timer serves two purposes: the time between zombies while the button is held, and the time
// towards the next refill while it is not. The stock therefore never refills during a hold.
void MainWindow::Update() {
    const float dt = engine::Time::deltaTime();
    if (isPress) {
        timer += dt;
        if (timer > 1.0f / DefaultCreatePerSec) {
            timer = 0;
            CreateCorpse();
        }
    } else {
        // The speed upgrade hastens only this clock, not the cooldown: a gain of 1 halves the real
        // wait from 0.25 s to 0.125 s. The clock also runs during the cooldown, so the first
        // refill comes on the frame after the cooldown ends, without a further wait.
        timer += dt * (1 + UpgradeMgr::Instance()->GetGainAdd(EnumUpgradeItem::GrowSpeed));
        if (isCool) {
            coolTimer += dt;
            if (coolTimer > CreateCoolTime) {
                coolTimer = 0;
                isCool = false;
            }
        } else if (static_cast<float>(canCreateCount->Value()) < MaxCreateCount() &&
                   timer > RefillInterval) {
            // Since the count is compared with a fractional limit, a limit of 8.5 lets a stock of
            // 8 grow to 9.
            timer = 0;
            canCreateCount->SetValue(canCreateCount->Value() + 1);
        }
    }
    StepFly(dt);
    // Life is polled, not listened to; apart from opening the window, this is the only place that
    // refreshes the two bars.
    progressTimer += dt;
    if (progressTimer > 0.8f) {
        progressTimer = 0;
        RefreshLife();
    }
    flyTimer += dt;
    if (flyTimer > ShowFlyInter) {
        flyTimer = 0;
        // Coins are always a candidate, so the draw below has at least one entry even while both
        // boosts are running.
        RewardType candidates[3] = {RewardType::AddCoin};
        int n = 1;
        std::uniform_real_distribution<float> draw(0.0f, 1.0f);
        RewardData* get = RewardMgr::Instance()->GetRewardData(RewardType::DoubleGet);
        // A boost already running is not offered again. The running check comes first, so no
        // random number is drawn for a boost that is ruled out.
        if (get && !get->IsReward() && draw(flyRandom) < 0.6f)
            candidates[n++] = RewardType::DoubleGet;
        RewardData* speed = RewardMgr::Instance()->GetRewardData(RewardType::DoubleSpeed);
        if (speed && !speed->IsReward() && draw(flyRandom) < 0.6f)
            candidates[n++] = RewardType::DoubleSpeed;
        // Picks evenly among the entries collected. With both boosts idle, coins win in 0.16 +
        // 0.48 / 2 + 0.36 / 3 = 52% of flights and each boost in 24%; with one boost running,
        // coins win in 70%.
        flyRewardType = candidates[std::uniform_int_distribution<int>(0, n - 1)(flyRandom)];
        ShowFly();
    }
    showTipTimer += dt;
    if (showTipTimer > ShowTipInter) {
        showTipTimer = 0;
        ShowTipBtn();
    }
}

// Expects flyRewardType to be set already. The button is moved to the first waypoint before it is
// shown, so it does not flash at the spot where the last flight ended. A reward left untapped is
// simply reused for the new flight.
void MainWindow::ShowFly() {
    if (!btnFly || flyPath.empty()) return;
    btnFly->transform()->SetPosition(flyPath[0]);
    SetShown(btnFly->gameObject(), true);
    flyElapsed = 0;
    isFlying = true;
    SetShown(goDoubleGet, flyRewardType == RewardType::DoubleGet);
    SetShown(goDoubleSpeed, flyRewardType == RewardType::DoubleSpeed);
    SetShown(goCoin, flyRewardType == RewardType::AddCoin);
}

// Gives (n - 1) * 10 + 1 samples for n waypoints, so 4 points make 31. The two lists must stay the
// same length, as StepFly uses one index for both.
void MainWindow::BuildFlySamples() {
    constexpr int Resolution = 10;
    flySamples.clear();
    flyLengths.clear();
    const int n = static_cast<int>(flyPath.size());
    if (n == 0) return;
    // The curve needs a neighbour on each side of a stretch; clamping repeats the end points, so
    // index -1 reads the first waypoint and index n the last.
    auto at = [&](int i) { return flyPath[static_cast<std::size_t>(std::clamp(i, 0, n - 1))]; };
    flySamples.push_back(flyPath[0]);
    flyLengths.push_back(0);
    // Each stretch starts at p1 and ends exactly on p2, so k begins at 1 to avoid storing the
    // joint twice. A single waypoint skips the loop and leaves one sample.
    for (int seg = 0; seg + 1 < n; ++seg) {
        const engine::Vector3 p0 = at(seg - 1), p1 = at(seg), p2 = at(seg + 1), p3 = at(seg + 2);
        for (int k = 1; k <= Resolution; ++k) {
            const float t = static_cast<float>(k) / Resolution, t2 = t * t, t3 = t2 * t;
            const engine::Vector3 p =
                (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                 (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
                0.5f;
            // The length has to be pushed before the point: flySamples.back() must still be the
            // previous sample when the distance is measured.
            flyLengths.push_back(flyLengths.back() + (p - flySamples.back()).magnitude());
            flySamples.push_back(p);
        }
    }
}

// Turns elapsed time into a distance along the path, then finds the point at that distance. On a
// path 100 long, 5 of the 20 seconds give 25.
void MainWindow::StepFly(float dt) {
    if (!isFlying || !btnFly || flySamples.empty()) return;
    flyElapsed += dt;
    const float total = flyLengths.back();
    const float along = total * std::min(1.0f, flyElapsed / FlyTime);
    // Starts at 1 so that i - 1 is a valid sample. It stops at the first sample at or beyond the
    // distance.
    std::size_t i = 1;
    while (i < flyLengths.size() && flyLengths[i] < along)
        ++i;
    // The last sample is the fallback when the search runs off the end, as it does with a path of
    // one sample.
    engine::Vector3 p = flySamples.back();
    if (i < flyLengths.size()) {
        // Distance 25 between samples at 20 and 30 gives f = 0.5, the middle of the two. Samples
        // that coincide have no span, and f is set to 1 to avoid dividing by zero.
        const float span = flyLengths[i] - flyLengths[i - 1];
        const float f = span > 0 ? (along - flyLengths[i - 1]) / span : 1.0f;
        p = flySamples[i - 1] + (flySamples[i] - flySamples[i - 1]) * f;
    }
    btnFly->transform()->SetPosition(p);
    // It stays at the path's end until tapped or until the next flight.
    if (flyElapsed >= FlyTime) isFlying = false;
}

// With four tips on screen nothing is added, and as Update has already restarted its timer, the
// next try comes 90 s later.
void MainWindow::ShowTipBtn() {
    if (static_cast<int>(showInformationItemList.size()) >= MaxTips || !tranTip) return;
    engine::GameObject* go = ObjectPool::Instance()->Get("UI", "InformationItem", tranTip, true);
    InformationItem* item = go ? go->GetComponent<InformationItem>() : nullptr;
    if (!item) return;
    // A pooled item may have served before, so its position, scale and data are all set again
    // before it is shown.
    item->Init(true);
    item->transform()->SetLocalPosition({0, 0, 0});
    item->transform()->SetLocalScale({1, 1, 1});
    item->SetData(RefInformation::GetRandomInformation());
    item->Show();
    showInformationItemList.push_back(item);
}

void MainWindow::WarmTipButtons() {
    // The tip buttons are made with the screen and their icons loaded now, so that one coming
    // up or going during play costs that frame nothing.
    showInformationItemList.reserve(MaxTips);
    if (!tranTip) return;
    engine::GameObject* made[MaxTips] = {};
    for (engine::GameObject*& go : made) {
        go = ObjectPool::Instance()->Get("UI", "InformationItem", tranTip, true);
        if (InformationItem* item = go ? go->GetComponent<InformationItem>() : nullptr)
            item->Init(true);
    }
    // Recycled only after all of them have been taken; returning each one at once would let the
    // pool hand the same button out again and leave fewer than MaxTips made.
    for (engine::GameObject* go : made)
        if (go) ObjectPool::Instance()->Recycle(go);
    for (const auto& entry : RefInformation::cacheMap())
        ObjectPool::GetSprite("UI", entry.value->Icon);
}

// An item that is not in the list is ignored, which is normal after a level change, when the list
// is emptied before the tips slide out.
void MainWindow::HideTipBtn(InformationItem* btn) {
    auto it = std::find(showInformationItemList.begin(), showInformationItemList.end(), btn);
    if (it != showInformationItemList.end()) showInformationItemList.erase(it);
}

// Steps only go forward: an index at or below the saved one is refused, so a step is not shown
// twice. goGuide belongs to the first step alone, while each step has its own tip object.
void MainWindow::ShowGuide(int index) {
    if (index > GuideCount || guideIndex->Value() >= index) return;
    if (animTip) SetShown(animTip->gameObject(), true);
    SetShown(goGuide, index == 1);
    SetShown(goTip1, index == 1);
    SetShown(goTip2, index == 2);
    SetShown(goTip3, index == 3);
    // Saved when the step appears, not when it is finished, so a step cut short by leaving the
    // game does not come back.
    guideIndex->SetValue(index);
    if (animTip) animTip->Play("TipShow", 0, 0.0f);
    isShowGuide = true;
}

// Does nothing unless a step is showing in this run, since isShowGuide is not saved. The objects
// are switched off 0.3 s later to leave the hiding animation time to play.
void MainWindow::HideGuide() {
    if (guideIndex->Value() > GuideCount || !isShowGuide) return;
    isShowGuide = false;
    if (animTip) animTip->Play("TipHide", 0, 0.0f);
    After(0.3f, [this] {
        // A new step shown meanwhile keeps its panel.
        if (isShowGuide) return;
        SetShown(goGuide, false);
        if (animTip) SetShown(animTip->gameObject(), false);
    });
}

// Coins can make both ordinary upgrades and special zombies affordable, so both dots are checked;
// a change in diamonds rechecks only the upgrade dot.
void MainWindow::OnCoinChange(double coin) {
    SetLabel(txtCoin, ToolMgr::GetCoinString(coin));
    RefreshUpgradeTip();
    RefreshSpecialTip();
}

void MainWindow::OnDiamondChange(int diamond) {
    SetLabel(txtDiamond, std::to_string(diamond));
    RefreshUpgradeTip();
}

// Also called with an unchanged count when the limit grows, because the bar shows the count as a
// share of the limit.
void MainWindow::OnCreateCountChange(int count) {
    if (!sldCool) return;
    const float target = engine::Mathf::Clamp01(static_cast<float>(count) / MaxCreateCount());
    // The previous tween is stopped first, or two would pull the same fill towards different
    // targets.
    sldTweener.Kill();
    sldTweener = engine::DOFillAmount(sldCool, target, 0.3f);
    // Colour follows the target, not the fill still moving towards it. With a limit of 8, one
    // zombie left gives 0.125 and red, two give 0.25 and green.
    sldCool->color = target > 0.2f ? greenColor : kRed;
}

// The level number is not used; after a short delay everything is reread from the managers,
// outside the change notification itself.
void MainWindow::OnGameLevelChange(int) {
    After(0.1f, [this] {
        // Refills to the base of 8, not to the upgraded limit; Update adds whatever is above that.
        canCreateCount->SetValue(MaxContinuousCreate);
        RefreshFloor();
        RefreshIncome();
        RefreshUpgradeTip();
        RefreshCorpseCount();
        RefreshTaskCount();
        RefreshSpecialTip();
        // The tips of the old level go; each one leaves for the pool once it has slid out.
        InformationItem* shown[MaxTips] = {};
        // The tips are copied out and the list cleared before any is hidden, so a call to
        // HideTipBtn during the loop finds nothing to erase and cannot disturb the iteration.
        const std::size_t n = std::min<std::size_t>(showInformationItemList.size(), MaxTips);
        std::copy_n(showInformationItemList.begin(), n, shown);
        showInformationItemList.clear();
        for (std::size_t i = 0; i < n; ++i)
            shown[i]->Hide(nullptr);
    });
}

// A value of zero or less means the boost is over and its label is hidden. Income is reread on
// each change, which the speed boost below does not need.
void MainWindow::OnGetRewardChange(double value) {
    SetShown(goCoinBoost, value > 0);
    if (value > 0) SetLabel(txtCoinBoost, ToolMgr::FormatTimeTwo(value));
    RefreshIncome();
}

void MainWindow::OnSpeedRewardChange(double value) {
    SetShown(goSpeedBoost, value > 0);
    if (value > 0) SetLabel(txtSpeedBoost, ToolMgr::FormatTimeTwo(value));
}

void MainWindow::OnCorpseCountChangeMsg(const MsgArgs&) {
    RefreshCorpseCount();
    RefreshIncome();
}

void MainWindow::OnBuildLayerUnlockMsg(const MsgArgs&) {
    RefreshFloor();
    RefreshCorpseCount();
}

void MainWindow::OnRunBonusMsg(const MsgArgs&) {
    RefreshIncome();
}

// The message carries the upgrade as its first argument; an empty message or one without table
// data is ignored. More capacity changes the limit, not the count, so the bar is redrawn with the
// same stock: 4 of 8 fills 0.5, 4 of 10 fills 0.4.
void MainWindow::OnUpgradeMsg(const MsgArgs& objs) {
    if (objs.empty()) return;
    const UpgradeData* data = objs.Get<UpgradeData*>(0);
    if (!data || !data->RefData) return;
    if (data->RefData->UpgradeItem == EnumUpgradeItem::GrowCapacity)
        OnCreateCountChange(canCreateCount->Value());
    else if (data->RefData->UpgradeItem == EnumUpgradeItem::Revenue)
        RefreshIncome();
}

void MainWindow::OnTaskStateChangeMsg(const MsgArgs&) {
    After(0.1f, [this] { RefreshTaskCount(); });
}

void MainWindow::RefreshCorpseCount() {
    BuildLayer* floor = CurFloor();
    SetLabel(txtCorpseCount, Text::Format("{0}", floor ? floor->CorpseCount->Value() : 0));
}

// Without a level the run bonus counts as 1, which hides its label, as does any bonus not above 1.
void MainWindow::RefreshIncome() {
    if (!GameMgr::HasInstance()) return;
    SetLabel(txtCoinAdd, ToolMgr::GetCoinString(GameMgr::Instance()->GetEarnPerSec(), 1) + "/s");
    LevelScene* level = Level();
    const float bonus = level && level->RunBonus ? level->RunBonus->Value() : 1.0f;
    SetShown(goRunBoost, bonus > 1);
    if (bonus > 1) SetLabel(txtRunBoost, Text::Format("{0}x", bonus));
}

void MainWindow::RefreshTaskCount() {
    const int count = TaskMgr::HasInstance() ? TaskMgr::Instance()->GetCompleteCount() : 0;
    SetShown(goTaskCount, count > 0);
    if (animTaskTip) animTaskTip->SetBool("Show", count > 0);
    if (count > 0) SetLabel(txtTaskCount, std::to_string(count));
}

void MainWindow::RefreshFloor() {
    BuildLayer* floor = CurFloor();
    // Every floor marker is told the building's highest floor here once the markers exist.
    if (floor) SetLabel(txtFloor, Text::Format("Floor {0}", floor->Layer()));
}

// The two bars run in opposite directions: the upper shows damage done to the whole building, the
// other the life left to the current floor. A building with 150 of 200 life fills the first to
// 0.25. A maximum of zero gives an empty bar instead of a division by zero.
void MainWindow::RefreshLife() {
    LevelScene* level = Level();
    BaseBuilding* b = level ? level->Building : nullptr;
    if (!b) return;
    const float max = b->MaxLife();
    if (imgProgressFill)
        imgProgressFill->SetFillAmount(
            engine::Mathf::Clamp01(max > 0 ? (max - b->Life()) / max : 0.0f));
    BuildLayer* floor = b->CurBuildLayer();
    if (imgLife && floor && floor->RefDataLayer) {
        const float fmax = floor->RefDataLayer->MaxLife;
        imgLife->SetFillAmount(
            engine::Mathf::Clamp01(fmax > 0 ? floor->Life->Value() / fmax : 0.0f));
    }
}

void MainWindow::RefreshUpgradeTip() {
    if (!UpgradeMgr::HasInstance()) return;
    const bool has = UpgradeMgr::Instance()->HasUpgrade();
    SetShown(goUpgradeTip, has);
    if (animUpgradeTip) animUpgradeTip->SetBool("Show", has);
}

// One dot stands for two causes, an upgrade of a special zombie or the capacity upgrade being
// affordable in coins; either is enough.
void MainWindow::RefreshSpecialTip() {
    if (!CorpseMgr::HasInstance()) return;
    const bool has = CorpseMgr::Instance()->HasUpgrade() ||
                     (corpseCapacityData && corpseCapacityData->CanLevelUpByCoin());
    SetShown(goSpecialTip, has);
    if (animSpecialTip) animSpecialTip->SetBool("Show", has);
}

// The flight is only for show: its 15 does not depend on the amount, and the coins are paid even
// when no proxy exists. The balance is read when the delay ends, so coins earned meanwhile are
// kept.
void MainWindow::AddCoinReward(double coin) {
    if (coinFlyProxy) coinFlyProxy->ShowFly(transform()->position(), 15);
    After(RewardPayDelay, [coin] {
        GameMgr* gm = GameMgr::Instance();
        gm->Coin->SetValue(GameMgr::FiniteSum(gm->Coin->Value(), coin));
    });
}

// Unlike the coin flight, this passes the amount itself to ShowFly. The callback captures only the
// number and not the window.
void MainWindow::AddDiamondReward(int diamond) {
    if (diamondFlyProxy) diamondFlyProxy->ShowFly(transform()->position(), diamond);
    After(RewardPayDelay, [diamond] {
        GameMgr* gm = GameMgr::Instance();
        gm->Diamond->SetValue(gm->Diamond->Value() + diamond);
    });
}

// Sets the base stock of 8, whatever the capacity upgrades allow; a larger stock is cut down to
// it.
void MainWindow::ResetCreateCount() {
    canCreateCount->SetValue(MaxContinuousCreate);
}

}  // namespace game
