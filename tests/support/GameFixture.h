#pragma once
// The game brought up the way the engine starts it, on the shipped tables and a save folder of
// the test's own, with a restart that quits the run (saving what it holds) and starts another
// on the same files.
#include <cmath>
#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiScreen.h"
#include "game/core/GameStart.h"
#include "game/core/Launch.h"
#include "game/economy/GameMgr.h"
#include "tests/support/SaveFixture.h"

namespace testing_support {

class GameFixture : public SaveFixture {
protected:
    struct ScreenShape {
        int w, h;
    };
    // The screens every layout is held to: the portrait reference, a small phone, a tall phone
    // and a landscape screen.
    static constexpr ScreenShape kScreenShapes[] = {
        {1080, 1920}, {720, 1280}, {1080, 2400}, {1920, 1080}};

    // Tells the platform and the UI that the screen has this size.
    static void SetScreen(int w, int h) {
        engine::Screen::SetResolution(w, h);
        engine::UiScreen::SetSize({static_cast<float>(w), static_cast<float>(h)});
    }
    void SetUp() override {
        SaveFixture::SetUp();
        game::RegisterGameComponents();  // as the executable does, for the start scene's templates
        previousRoot = engine::Resources::Root();
        engine::Resources::SetRoot(FLOORFALL_SOURCE_DIR "/resources");
    }
    void TearDown() override {
        SaveFixture::TearDown();
        engine::Resources::SetRoot(previousRoot);
    }

    // Start-up to the end of InitLogic; the managers tick from the next frame.
    game::Launch* Boot() {
        game::Launch* launch = game::StartGame();
        for (int i = 0; i < 10 && !launch->IsInit(); ++i)
            Frames(1);
        EXPECT_TRUE(launch->IsInit());
        return launch;
    }

    // Quits as the player would (the saved values reach the store), then starts again.
    game::Launch* QuitAndBoot() {
        engine::App::Quit();
        Restart();
        return Boot();
    }

    // Runs frames for `seconds` of game time at 60 frames a second.
    static void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }

    static game::GameMgr* Game() { return game::GameMgr::Instance(); }
    // The level scene's side of the income, as it will report it.
    static void StandUpScene(int zombies, float runBonus = 1.0f) {
        Game()->SetCurLevel(Game()->Level->Value());
        Game()->SetBuildingAlive(true);
        Game()->SetBuildingCorpseCount(zombies);
        Game()->SetRunBonus(runBonus);
    }

private:
    std::filesystem::path previousRoot;
};

}  // namespace testing_support
