/*
 * Makes the game's component types known to the template registry under text names, then builds
 * the start scene from a Launch object, two templates and one more object for the SDK bundle. The
 * two steps are tied together: templates refer to components and layers by name, so
 * RegisterGameComponents has to finish before StartGame loads ui/UIRoot and Prefab/Scene/Battle. A
 * template that cannot be loaded is logged and the rest of the scene is still built, so the caller
 * gets its Launch either way.
 */
#include "game/core/GameStart.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdsHandler.h"
#include "game/ads/KVSDKBundleBehaviour.h"
#include "game/battle/BaseBuilding.h"
#include "game/battle/BuildLayer.h"
#include "game/battle/Bullet.h"
#include "game/battle/Camera3DScale.h"
#include "game/battle/CameraFitProxy.h"
#include "game/battle/CameraMgr.h"
#include "game/battle/DeadBody.h"
#include "game/battle/Fence.h"
#include "game/battle/FloorCoinUI.h"
#include "game/battle/FloorItem.h"
#include "game/battle/FloorUnlockUI.h"
#include "game/battle/GroundGrid.h"
#include "game/battle/GroundMgr.h"
#include "game/battle/IpadFit.h"
#include "game/battle/LevelScene.h"
#include "game/battle/MiniGun.h"
#include "game/battle/Mortar.h"
#include "game/battle/MortarShell.h"
#include "game/battle/OutPeoplePos.h"
#include "game/battle/People.h"
#include "game/battle/PeopleBubble.h"
#include "game/battle/PeopleEscape.h"
#include "game/battle/Player.h"
#include "game/battle/PlayerEntity.h"
#include "game/battle/PlayerMgr.h"
#include "game/battle/SceneMgr.h"
#include "game/battle/Window.h"
#include "game/core/CoDelegator.h"
#include "game/core/GameLayers.h"
#include "game/core/Launch.h"
#include "game/core/SoundMgr.h"
#include "game/core/TimeMgr.h"
#include "game/core/TimerUpdate.h"
#include "game/economy/GameMgr.h"
#include "game/economy/RateMgr.h"
#include "game/persistence/LocalDataBufferDriver.h"
#include "game/screens/BattleWindow.h"
#include "game/screens/BoostWindow.h"
#include "game/screens/GameOverWindow.h"
#include "game/screens/InformationItem.h"
#include "game/screens/InformationWindow.h"
#include "game/screens/LoadingWindow.h"
#include "game/screens/MainWindow.h"
#include "game/screens/MissionItem.h"
#include "game/screens/NewZombieWindow.h"
#include "game/screens/OfflineWindow.h"
#include "game/screens/RateWindow.h"
#include "game/screens/TaskWindow.h"
#include "game/screens/UpgradeItem.h"
#include "game/screens/UpgradeWindow.h"
#include "game/screens/ZombieItem.h"
#include "game/screens/ZombieWindow.h"
#include "game/ui/AnimMeshText.h"
#include "game/ui/AnimText.h"
#include "game/ui/AnimatorPlayCall.h"
#include "game/ui/BaseMoveBtn.h"
#include "game/ui/BezierObj.h"
#include "game/ui/CoinAnimProxy.h"
#include "game/ui/EventPenetrateProxy.h"
#include "game/ui/LangProxy.h"
#include "game/ui/LoadingIndicator.h"
#include "game/ui/PositionProxy.h"
#include "game/ui/RotateSelfProxy.h"
#include "game/ui/ScaleProxy.h"
#include "game/ui/ToggleProxy.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowInfo.h"
#include "game/zombies/BoomCorpse.h"
#include "game/zombies/CoinCorpse.h"
#include "game/zombies/CommonCorpse.h"
#include "game/zombies/HighHpCorpse.h"
#include "game/zombies/LaughCorpse.h"
#include "game/zombies/MageCorpse.h"
#include "game/zombies/ShieldCorpse.h"
#include "game/zombies/ShieldCorpseCollider.h"
#include "game/zombies/SpeedCorpse.h"

namespace game {

// Ties each C++ type to the string that stands for it in template data. The data depends on that
// string and not on the class name: a class can be renamed while its string stays, but a changed
// string no longer matches the templates that use the old one. No registration uses the result of
// another, so the place of an entry in the list is only grouping; the layer names are what must
// come first. WindowPos and TargetPos have no entry because they are plain classes, not
// components; a Window owns its places itself.
void RegisterGameComponents() {
    // Templates are checked against the layer names as they load: name them before any loads.
    GameLayers::Declare();
    using engine::ComponentRegistry;
    // This entry serves lookups by name. StartGame attaches Launch by its type, so the string here
    // and the object name used there are independent of each other.
    ComponentRegistry::Register<Launch>("Launch");
    // LoadSceneMgr hands its routine for loading across frames to this component, being no
    // component itself.
    ComponentRegistry::Register<CoDelegator>("CoDelegator");
    ComponentRegistry::Register<SoundMgr>("SoundMgr");
    // DelayedCalls keeps its waiting calls in this component's list, and they are made only as its
    // frames walk that list. A call scheduled at game time 10 for 2 seconds gets an end time of 12
    // and stays in the list until a walk finds that time passed.
    ComponentRegistry::Register<TimerUpdate>("TimerUpdate");
    ComponentRegistry::Register<TimeMgr>("TimeMgr");
    ComponentRegistry::Register<LocalDataBufferDriver>("LocalDataBufferDriver");
    ComponentRegistry::Register<GameMgr>("GameMgr");
    ComponentRegistry::Register<RateMgr>("RateMgr");
    ComponentRegistry::Register<UIRootTwoD>("UIRootTwoD");
    ComponentRegistry::Register<WindowInfo>("WindowInfo");
    ComponentRegistry::Register<LoadingIndicator>("LoadingIndicator");
    ComponentRegistry::Register<LoadingWindow>("LoadingWindow");
    ComponentRegistry::Register<MainWindow>("MainWindow");
    ComponentRegistry::Register<UpgradeWindow>("UpgradeWindow");
    ComponentRegistry::Register<UpgradeItem>("UpgradeItem");
    // No header included above is named after this type or SpecialZombieItem, so search for the
    // class names rather than for files.
    ComponentRegistry::Register<SpecialZombieWindow>("SpecialZombieWindow");
    ComponentRegistry::Register<SpecialZombieItem>("SpecialZombieItem");
    ComponentRegistry::Register<NewZombieWindow>("NewZombieWindow");
    ComponentRegistry::Register<TaskWindow>("TaskWindow");
    ComponentRegistry::Register<MissionItem>("MissionItem");
    ComponentRegistry::Register<RateWindow>("RateWindow");
    ComponentRegistry::Register<GameOverWindow>("GameOverWindow");
    ComponentRegistry::Register<BattleWindow>("BattleWindow");
    ComponentRegistry::Register<BaseMoveBtn>("BaseMoveBtn");
    ComponentRegistry::Register<BezierObj>("BezierObj");
    ComponentRegistry::Register<AnimText>("AnimText");
    ComponentRegistry::Register<AnimMeshText>("AnimMeshText");
    ComponentRegistry::Register<CoinAnimProxy>("CoinAnimProxy");
    ComponentRegistry::Register<ToggleProxy>("ToggleProxy");
    ComponentRegistry::Register<PositionProxy>("PositionProxy");
    ComponentRegistry::Register<RotateSelfProxy>("RotateSelfProxy");
    ComponentRegistry::Register<ScaleProxy>("ScaleProxy");
    ComponentRegistry::Register<EventPenetrateProxy>("EventPenetrateProxy");
    ComponentRegistry::Register<LangProxy>("LangProxy");
    ComponentRegistry::Register<AnimatorPlayCall>("AnimatorPlayCall");
    ComponentRegistry::Register<SceneMgr>("SceneMgr");
    ComponentRegistry::Register<LevelScene>("LevelScene");
    ComponentRegistry::Register<BaseBuilding>("BaseBuilding");
    ComponentRegistry::Register<BuildLayer>("BuildLayer");
    // The name picks the exact type to create, so every zombie kind needs an entry of its own:
    // registering CommonCorpse does not make SpeedCorpse or MageCorpse known to templates.
    ComponentRegistry::Register<CommonCorpse>("CommonCorpse");
    ComponentRegistry::Register<SpeedCorpse>("SpeedCorpse");
    ComponentRegistry::Register<HighHpCorpse>("HighHpCorpse");
    ComponentRegistry::Register<MageCorpse>("MageCorpse");
    ComponentRegistry::Register<ShieldCorpse>("ShieldCorpse");
    ComponentRegistry::Register<ShieldCorpseCollider>("ShieldCorpseCollider");
    ComponentRegistry::Register<LaughCorpse>("LaughCorpse");
    ComponentRegistry::Register<CoinCorpse>("CoinCorpse");
    ComponentRegistry::Register<BoomCorpse>("BoomCorpse");
    // The layer called DeadBody is a separate thing, named by GameLayers under index 9. Changing
    // this string leaves the layer alone, and the other way round.
    ComponentRegistry::Register<DeadBody>("DeadBody");
    // A window or door of a building's floor, not a screen such as MainWindow.
    ComponentRegistry::Register<Window>("Window");
    ComponentRegistry::Register<People>("People");
    ComponentRegistry::Register<OutPeoplePos>("OutPeoplePos");
    ComponentRegistry::Register<PeopleEscape>("PeopleEscape");
    ComponentRegistry::Register<Bullet>("Bullet");
    ComponentRegistry::Register<Mortar>("Mortar");
    ComponentRegistry::Register<MortarShell>("MortarShell");
    ComponentRegistry::Register<Fence>("Fence");
    ComponentRegistry::Register<MiniGun>("MiniGun");
    ComponentRegistry::Register<CameraMgr>("CameraMgr");
    ComponentRegistry::Register<Camera3DScale>("Camera3DScale");
    ComponentRegistry::Register<IpadFit>("IpadFit");
    ComponentRegistry::Register<CameraFitProxy>("CameraFitProxy");
    ComponentRegistry::Register<GroundMgr>("GroundMgr");
    ComponentRegistry::Register<GroundGrid>("GroundGrid");
    ComponentRegistry::Register<PlayerMgr>("PlayerMgr");
    ComponentRegistry::Register<Player>("Player");
    ComponentRegistry::Register<PlayerEntity>("PlayerEntity");
    // StartGame adds this one by type, to an object called KVSDKBundle; that is the object's name
    // and this is the component's, so the two strings need not agree.
    ComponentRegistry::Register<KVSDKBundleBehaviour>("KVSDKBundleBehaviour");
    ComponentRegistry::Register<AdManager>("AdManager");
    ComponentRegistry::Register<AdsHandler>("AdsHandler");
    ComponentRegistry::Register<FloorUnlockUI>("FloorUnlockUI");
    ComponentRegistry::Register<FloorCoinUI>("FloorCoinUI");
    ComponentRegistry::Register<FloorItem>("FloorItem");
    ComponentRegistry::Register<PeopleBubble>("PeopleBubble");
    ComponentRegistry::Register<BoostWindow>("BoostWindow");
    ComponentRegistry::Register<OfflineWindow>("OfflineWindow");
    ComponentRegistry::Register<InformationWindow>("InformationWindow");
    ComponentRegistry::Register<InformationItem>("InformationItem");
    // Each later subsystem adds its scene components here.
}

// Meant for one call, since each call creates a fresh set of objects. The Launch it returns is not
// yet a sign that the managers are up: they come up in the start-up routine, and Launch::IsInit
// turns true only when InitLogic has finished. Code that needs a manager should wait for that, not
// for this function to return.
Launch* StartGame() {
    engine::GameObject* go = engine::World::Instance().CreateGameObject("Launch");
    // Kept in a local because it is the function's result; the objects built below are not handed
    // back, so callers have to find them by other means.
    auto* launch = go->AddComponent<Launch>();
    // The UI root with its four canvases; every window is placed under one of them.
    if (const engine::Template* root = engine::Resources::LoadTemplate("ui/UIRoot"))
        engine::Prefabs::Instantiate(*root);
    else
        engine::Log::Error("Failed to load the UI root ui/UIRoot: windows will have no canvas");
    // The battle's fixed objects: the camera rig, the ground, the level holder, the confetti.
    if (const engine::Template* battle = engine::Resources::LoadTemplate("Prefab/Scene/Battle"))
        engine::Prefabs::Instantiate(*battle);
    else
        engine::Log::Error(
            "Failed to load the battle objects Prefab/Scene/Battle: no camera, no ground");
    // The SDK bundle starts on its own, beside the game: analytics, and the ads when enabled.
    engine::World::Instance().CreateGameObject("KVSDKBundle")->AddComponent<KVSDKBundleBehaviour>();
    // Reached even if both templates failed to load: with ui/UIRoot missing, for example, the
    // error is logged, the battle objects are still tried, and the SDK object is still created.
    return launch;
}

}  // namespace game
