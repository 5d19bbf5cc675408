#pragma once
// The real game booted over its battle, with the shipped dialog templates, the main screen up
// and videos from the local ad network on the test's terms: instant loads, a 2 s rewarded
// video that waits for its close button, interstitials that can be closed after 1 s. Dialogs are
// opened and played through the event system, as a finger would.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiScreen.h"
#include "game/ads/AdManager.h"
#include "game/screens/MainWindow.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/battle/BattleFixture.h"

namespace dialog_test {

class DialogFixture : public testing_support::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        SetScreen(1080, 1920);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        BattleFixture::TearDown();
    }

    // Start-up to the main screen, with a video loaded unless `videos` is false.
    void Start(bool videos = true) {
        Boot();
        engine::LocalAdSettings& s = Net().settings();
        s.mode = videos ? engine::AdFillMode::Always : engine::AdFillMode::Never;
        s.loadDelay = 0;
        s.videoSeconds = 2;
        s.interstitialCloseDelay = 1;
        s.closesItself = false;
        Seconds(0.5f);
        ASSERT_TRUE(game::MainWindow::Instance() && game::MainWindow::Instance()->hasOpen);
        ASSERT_EQ(game::AdManager::Instance()->IsRewardADReady(), videos);
    }

    static engine::LocalAdNetwork& Net() { return engine::LocalAdNetwork::Instance(); }

    // Taps a control where it is drawn; false when something else is hit there, or nothing.
    static bool Tap(const engine::GameObject* control) {
        const bool hit = control && engine::EventSystem::current().Click(control);
        Frames(1);
        return hit;
    }
    static bool Tap(const engine::Component* control) {
        return control && Tap(control->gameObject());
    }
    static engine::GameObject* At(const engine::Component* root, const char* path) {
        engine::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Taps one of the main screen's buttons and lets the dialog's open animation run.
    static void OpenFromMain(const char* button) {
        ASSERT_TRUE(Tap(At(game::MainWindow::Instance(), button))) << button;
        Seconds(0.4f);
    }
    static void Close(game::BaseWindow* w) {
        ASSERT_TRUE(Tap(At(w, "Root/BG/btnClose")));
        Seconds(0.4f);
        ASSERT_FALSE(w->hasOpen);
    }
    // The video on screen watched to its end and closed; its reward comes 0.1 s later.
    static void WatchToTheEnd() {
        Seconds(2.1f);
        Net().PressClose();
        Seconds(0.3f);
    }
    static void CloseEarly() {
        Seconds(0.5f);
        Net().PressClose();
        Seconds(2.5f);
    }
};

}  // namespace dialog_test
