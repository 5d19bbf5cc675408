// The battle camera and the screen fitters: viewpoints by level, the shake, the 3D and UI fits
// to the device's screen, the camera rig proxy, and the ground's tiles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Settings.h"
#include "engine/compose/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/CanvasScaler.h"
#include "game/battle/Camera3DScale.h"
#include "game/battle/CameraFitProxy.h"
#include "game/battle/CameraMgr.h"
#include "game/battle/GroundGrid.h"
#include "game/battle/GroundMgr.h"
#include "game/battle/IpadFit.h"
#include "game/core/Send.h"
#include "tests/support/RuntimeFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// The tests build their rigs by hand from bare objects, without loading the game's scenes, so each
// placement they expect follows from numbers set here.
class BattleCamera : public testing_support::RuntimeFixture {
protected:
    engine::World& world() { return engine::World::Instance(); }

    // A CameraMgr object with a "Main Camera" and `viewpoints` children under "Pos", the k-th at
    // (k, 10 + k, -20) turned down by 30 + k degrees.
    game::CameraMgr* MakeCameraMgr(int viewpoints) {
        // The children are made before the component is added and Init is called, because Init
        // looks them up in the hierarchy. For k = 3 the viewpoint is at (3, 13, -20), turned down
        // by 33 degrees.
        GameObject* root = world().CreateGameObject("CameraMgr");
        GameObject* cam = world().CreateGameObject("Main Camera", root->transform());
        cam->AddComponent<engine::Camera>();
        GameObject* pos = world().CreateGameObject("Pos", root->transform());
        for (int k = 0; k < viewpoints; ++k) {
            GameObject* p = world().CreateGameObject("Pos" + std::to_string(k), pos->transform());
            p->transform()->SetLocalPosition(ViewpointAt(k));
            p->transform()->SetLocalEulerAngles({30.0f + static_cast<float>(k), 0, 0});
        }
        auto* mgr = root->AddComponent<game::CameraMgr>();
        mgr->Init();
        return mgr;
    }
    // Used both to place the viewpoints and to state the expected positions, so the two cannot
    // drift apart.
    static Vector3 ViewpointAt(int k) {
        float f = static_cast<float>(k);
        return {f, 10 + f, -20};
    }
};

// Compares axis by axis, so a failure shows which coordinate is off.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(BattleCamera, InitFindsTheCameraAndTheViewpointsInChildOrder) {
    game::CameraMgr* mgr = MakeCameraMgr(4);
    ASSERT_NE(mgr->MainCam, nullptr);
    EXPECT_EQ(mgr->MainCam->gameObject()->name, "Main Camera");
    // The order matters as well as the number: SetPos takes an index into this list.
    ASSERT_EQ(mgr->posList.size(), 4u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(mgr->posList[static_cast<size_t>(k)]->gameObject()->name,
                  "Pos" + std::to_string(k));
}

TEST_F(BattleCamera, SetPosClampsTheIndexToTheViewpoints) {
    game::CameraMgr* mgr = MakeCameraMgr(4);
    // The rig itself stands elsewhere: the camera takes the viewpoint's world placement.
    mgr->transform()->SetPosition({0, 2, 0});
    struct Case {
        int index, expected;
    };
    // Four viewpoints make 0 to 3 the valid indices. 4 and 99 fall back to the last one, -1 and
    // -50 to the first.
    for (Case c :
         {Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{4, 3}, Case{99, 3}, Case{-1, 0}, Case{-50, 0}}) {
        SCOPED_TRACE(c.index);
        mgr->SetPos(c.index);
        engine::Transform* cam = mgr->MainCam->transform();
        // The viewpoints hang under the rig, so the rig's offset is added: index 99 gives (3, 13,
        // -20) + (0, 2, 0) = (3, 15, -20). Copying the local position as a world position would
        // miss the 2.
        ExpectNear(cam->position(), ViewpointAt(c.expected) + Vector3{0, 2, 0});
        EXPECT_NEAR(cam->eulerAngles().x, 30.0f + static_cast<float>(c.expected), 1e-3f);
    }
}

TEST_F(BattleCamera, WithoutViewpointsOrCameraNothingMoves) {
    // With an empty list there is no valid index to clamp to, so SetPos must leave the camera
    // where it is, even for 0.
    game::CameraMgr* none = MakeCameraMgr(0);
    none->MainCam->transform()->SetLocalPosition({1, 2, 3});
    none->SetPos(0);
    none->SetPos(-1);
    ExpectNear(none->MainCam->transform()->localPosition(), {1, 2, 3});

    // Here Init finds neither camera nor viewpoints and leaves MainCam null. The later calls must
    // cope with that, and the frames run whatever Shake might have started.
    GameObject* bare = world().CreateGameObject("Bare");
    auto* alone = bare->AddComponent<game::CameraMgr>();
    alone->Init();
    EXPECT_EQ(alone->MainCam, nullptr);
    alone->SetPos(1);
    alone->Shake(1);
    Frames(5);
}

TEST_F(BattleCamera, ShakeMovesTheCameraAndEndsWhereItBegan) {
    game::CameraMgr* mgr = MakeCameraMgr(2);
    mgr->SetPos(1);
    engine::Transform* cam = mgr->MainCam->transform();
    const Vector3 start = cam->position();
    mgr->Shake(0.5f);
    float furthest = 0;
    // The largest offset is kept because a single frame of a shake may happen to lie close to the
    // start.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        furthest = std::fmax(furthest, (cam->position() - start).magnitude());
    }
    EXPECT_GT(furthest, 0.05f);
    // The furthest corner of the range is 0.5 away on all three axes, 0.5 * sqrt(3), about 0.866.
    EXPECT_LE(furthest, 0.5f * std::sqrt(3.0f) + 1e-3f);  // 0.5 on each axis at most
    Frames(30);
    ExpectNear(cam->position(), start);
}

TEST_F(BattleCamera, ANewShakeOrViewpointFinishesTheRunningShakeFirst) {
    game::CameraMgr* mgr = MakeCameraMgr(2);
    mgr->SetPos(0);
    engine::Transform* cam = mgr->MainCam->transform();
    const Vector3 start = cam->position();
    // Shaken again mid-shake: the second one still ends at the camera's place, not at an offset.
    mgr->Shake(1);
    // Seven frames are meant to leave the camera off its place. A second shake that took that
    // position as its base would return to the offset instead of to start.
    Frames(7);
    mgr->Shake(1);
    Frames(90);
    ExpectNear(cam->position(), start);
    // A viewpoint taken mid-shake stays taken when the shake would have ended.
    mgr->Shake(1);
    Frames(7);
    // If the running shake were not finished first, its end would put the camera back at viewpoint
    // 0, (0, 10, -20), instead of leaving it at (1, 11, -20).
    mgr->SetPos(1);
    Frames(90);
    ExpectNear(cam->position(), ViewpointAt(1));
}

// The rig is the camera's parent; the camera's own placement never changes.
struct FitCase {
    const char* label;
    int screenW, screenH;
    const char* model;
    bool ortho;
    // Scales the correction of the rig's height by the difference between the screen's aspect and
    // the design aspect; 0 turns it off.
    float heightFactor;
    float expectedView;  // field of view, or orthographic size
    float expectedRigY;
};

TEST_F(BattleCamera, Camera3DScaleFitsTheViewAndTheRigToTheScreen) {
    // Aspects are width over height: 0.5625 for the design and about 0.4615 for the tall phone, so
    // design / tall is 1.21875.
    const float design = 1080.0f / 1920.0f;
    const float tall = 1080.0f / 2340.0f;
    // The view grows by design / aspect: on the tall phone 60 * 1.21875 = 73.125. The rig's height
    // takes the same ratio times 1 - (aspect - design) * heightFactor, so at 0.75 with factor 0.5
    // it is 15 * 0.90625 = 13.59. A model starting with "iPad", in any case and after leading
    // spaces, gets the fixed height 12.7 instead. An orthographic camera scales its size and
    // leaves the rig at 20, even on an iPad.
    const FitCase cases[] = {
        {"design shape", 540, 960, "Desktop", false, 0.5f, 60, 20},
        {"taller phone", 1080, 2340, "Desktop", false, 0, 60 * design / tall, 20 * design / tall},
        {"taller phone, height factor", 1080, 2340, "Desktop", false, 0.5f, 60 * design / tall,
         20 * design / tall * (1 - (tall - design) * 0.5f)},
        {"wide tablet", 1536, 2048, "SM-X700", false, 0.5f, 60 * design / 0.75f,
         20 * design / 0.75f * (1 - (0.75f - design) * 0.5f)},
        {"iPad", 1536, 2048, "iPad8,1", false, 0.5f, 60 * design / 0.75f, 12.7f},
        {"iPad, spaced and in capitals", 1536, 2048, "  IPAD Pro ", false, 0.5f,
         60 * design / 0.75f, 12.7f},
        {"not an iPad by its start", 1536, 2048, "MyiPad", false, 0, 60 * design / 0.75f,
         20 * design / 0.75f},
        {"orthographic leaves the rig", 1080, 2340, "iPad8,1", true, 0.5f, 5 * design / tall, 20},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from a fresh runtime, so the component types must be registered again
        // and the screen and model set before the fit runs.
        engine::ResetRuntime();
        engine::RegisterEngineComponents();
        engine::Screen::SetResolution(c.screenW, c.screenH);
        engine::SystemInfo::SetDeviceModel(c.model);
        GameObject* rig = world().CreateGameObject("Rig");
        rig->transform()->SetPosition({3, 20, -7});
        GameObject* go = world().CreateGameObject("Main Camera", rig->transform());
        go->transform()->SetLocalPosition({0, 1, 0});
        auto* cam = go->AddComponent<engine::Camera>();
        auto* fit = go->AddComponent<game::Camera3DScale>();
        // The fields are set after the component is added but before the first frame. The fit runs
        // in that frame, so it sees these values.
        fit->isOrthographic = c.ortho;
        fit->initFieldOfView = 60;
        fit->initOrthographicSize = 5;
        fit->heightFactor = c.heightFactor;
        Frames(1);
        EXPECT_NEAR(fit->initAspectRatio, design, 1e-6f);
        EXPECT_EQ(fit->myCamera, cam);
        EXPECT_NEAR(c.ortho ? cam->orthographicSize : cam->fieldOfView, c.expectedView, 1e-3f);
        // The fit changes just the height of the parent: x and z stay at 3 and -7, and the
        // camera's local position stays as set.
        ExpectNear(rig->transform()->position(), {3, c.expectedRigY, -7}, 1e-3f);
        ExpectNear(go->transform()->localPosition(), {0, 1, 0});
        // Once only, at the start.
        Frames(3);
        EXPECT_NEAR(c.ortho ? cam->orthographicSize : cam->fieldOfView, c.expectedView, 1e-3f);
    }
}

TEST_F(BattleCamera, Camera3DScaleRejectsAScreenShapeItCannotDivideBy) {
    engine::LogCapture log;
    GameObject* go = world().CreateGameObject("Main Camera");
    auto* fit = go->AddComponent<game::Camera3DScale>();
    // A zero height leaves no aspect ratio to divide by, so Load throws instead of letting the fit
    // work with it.
    nlohmann::json bad = {{"designWidth", 1080}, {"designHeight", 0}};
    EXPECT_ANY_THROW(fit->Load(engine::Settings(bad, "test")));
    // The key is misspelt on purpose: an unknown setting must be refused, not silently replaced by
    // the default.
    nlohmann::json misspelt = {{"designHeigth", 1920}};
    EXPECT_ANY_THROW(fit->Load(engine::Settings(misspelt, "test")));
}

TEST_F(BattleCamera, IpadFitSwitchesTheUiToHeightMatchingOnlyOnWideScreens) {
    struct Case {
        int w, h;
        float expected;
    };
    // The design shape, 1080 / 1920 = 0.5625, and narrower screens keep the 0.5 set below. 1400 /
    // 2000 = 0.7 and wider ones switch to 1.
    for (Case c : {Case{1080, 2340, 0.5f}, Case{1080, 1920, 0.5f}, Case{1400, 2000, 1},
                   Case{1536, 2048, 1}, Case{2048, 1536, 1}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::ResetRuntime();
        engine::RegisterEngineComponents();
        engine::Screen::SetResolution(c.w, c.h);
        GameObject* root = world().CreateGameObject("UIRoot");
        GameObject* a = world().CreateGameObject("Normal", root->transform());
        GameObject* b = world().CreateGameObject("Hidden", root->transform());
        // The inactive canvas must be fitted too, or it would have the wrong scale when it is
        // shown later.
        b->SetActive(false);
        std::vector<engine::CanvasScaler*> scalers = {a->AddComponent<engine::CanvasScaler>(),
                                                      b->AddComponent<engine::CanvasScaler>()};
        for (engine::CanvasScaler* s : scalers)
            s->SetMatchWidthOrHeight(0.5f);
        // No frame is run before the check, so the fit has to happen as the component is added.
        // The scalers must therefore already exist.
        root->AddComponent<game::IpadFit>();
        for (engine::CanvasScaler* s : scalers)
            EXPECT_FLOAT_EQ(s->matchWidthOrHeight(), c.expected);
    }
}

TEST_F(BattleCamera, CameraFitProxyRestoresTheRigAndZoomsItsCamera) {
    GameObject* rig = world().CreateGameObject("Rig");
    rig->transform()->SetPosition({1, 12, -9});
    GameObject* camGo = world().CreateGameObject("Main Camera", rig->transform());
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographicSize = 5;
    // The proxy finds the camera and stores the rig's position when it is added. That stored
    // position is what the reset message restores after the rig is moved.
    auto* proxy = rig->AddComponent<game::CameraFitProxy>();
    EXPECT_EQ(proxy->camera, cam);
    ExpectNear(proxy->pos, {1, 12, -9});

    rig->transform()->SetPosition({40, 0, 0});
    game::Send::SendMsg(game::SendType::ResetCameraPosition);
    ExpectNear(rig->transform()->position(), {1, 12, -9});

    // True adds 0.5 to the orthographic size and false takes 0.5 away: 5 becomes 5.5, then two
    // steps down give 4.5.
    game::Send::SendMsg(game::SendType::CameraSizeChange, true);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.5f);
    game::Send::SendMsg(game::SendType::CameraSizeChange, false);
    game::Send::SendMsg(game::SendType::CameraSizeChange, false);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 4.5f);

    // Without a bool nothing changes, and the sender is told.
    {
        engine::LogCapture log;
        game::Send::SendMsg(game::SendType::CameraSizeChange);
        // The 3 is not converted to true. Like the call with no argument, it is logged and leaves
        // the size alone.
        game::Send::SendMsg(game::SendType::CameraSizeChange, 3);
        EXPECT_EQ(log.Count("CameraSizeChange expects one bool"), 2);
        EXPECT_FLOAT_EQ(cam->orthographicSize, 4.5f);
    }

    // A hidden rig does not zoom.
    rig->SetActive(false);
    game::Send::SendMsg(game::SendType::CameraSizeChange, true);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 4.5f);

    // Once destroyed it hears neither message.
    rig->SetActive(true);
    world().Destroy(rig);
    // The frame lets the destruction take effect. A handler left behind would be called for an
    // object that is gone.
    Frames(1);
    EXPECT_EQ(game::Send::Instance()->HandlerCount(game::SendType::ResetCameraPosition), 0);
    EXPECT_EQ(game::Send::Instance()->HandlerCount(game::SendType::CameraSizeChange), 0);
}

TEST_F(BattleCamera, GroundMgrCollectsEveryTileOnce) {
    GameObject* root = world().CreateGameObject("GroundMgr");
    std::vector<GameObject*> tiles;
    for (int i = 0; i < 3; ++i)
        tiles.push_back(world().CreateGameObject("Tile" + std::to_string(i), root->transform()));
    // One tile already has its grid, so Init must reuse that one and add grids to the other two.
    auto* kept = tiles[1]->AddComponent<game::GroundGrid>();
    auto* mgr = root->AddComponent<game::GroundMgr>();
    mgr->Init();
    mgr->Init();  // again: still one grid per tile
    ASSERT_EQ(mgr->gridList.size(), 3u);
    for (size_t i = 0; i < tiles.size(); ++i) {
        // The list follows the order of the children, and the second Init has rebuilt it without
        // adding to it.
        EXPECT_EQ(mgr->gridList[i]->gameObject(), tiles[i]);
        std::vector<game::GroundGrid*> grids;
        tiles[i]->GetComponents(grids);
        EXPECT_EQ(grids.size(), 1u);
    }
    EXPECT_EQ(mgr->gridList[1], kept);
}

}  // namespace
