// The loading window in the running game: the first thing on screen, closed by the economy a
// tenth of a second after it comes up, when the main screen takes its place; and the dialogs of
// group 0, the main screen with them, closing when the level rises.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/screens/LoadingWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/ui/WindowTestSupport.h"
#include "tests/support/GameFixture.h"

using game::LoadingWindow;
using game::WindowMgr;

namespace {

class LoadingAtStart : public testing_support::GameFixture {};

TEST_F(LoadingAtStart, ShowsFromTheFirstFrameUntilTheEconomyClosesIt) {
    engine::LogCapture log;
    game::Launch* launch = game::StartGame();
    ASSERT_NE(game::UIRootTwoD::Instance(), nullptr) << "the start scene has the UI root";
    Frames(1);
    LoadingWindow* w = LoadingWindow::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->hasOpen);
    EXPECT_TRUE(w->gameObject()->activeInHierarchy());
    EXPECT_EQ(w->transform()->parent(), game::UIRootTwoD::Instance()->systemCanvas->transform());

    for (int i = 0; i < 10 && !launch->IsInit(); ++i)
        Frames(1);
    ASSERT_TRUE(launch->IsInit());
    EXPECT_TRUE(w->hasOpen) << "still loading until the saved game has been looked at";
    Seconds(0.15f);
    EXPECT_FALSE(w->hasOpen);
    // The main screen takes its place.
    EXPECT_EQ(WindowMgr::Instance()->openList(), (window_test::Strings{"MainWindow"}));
    Seconds(0.5f);  // its fade is over
    EXPECT_FALSE(w->gameObject()->activeSelf());
    for (const auto& e : log.entries())
        EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
}

class LevelUpWindows : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::ComponentRegistry::Register<window_test::DialogA>("DialogA");
        engine::ComponentRegistry::Register<window_test::DialogC>("DialogC");
        // The shipped resources and two dialogs beside them.
        std::filesystem::path res = tempDir / "res";
        std::filesystem::copy(FLOORFALL_SOURCE_DIR "/resources", res,
                              std::filesystem::copy_options::recursive);
        Dialog(res, "DialogA", 0);
        Dialog(res, "DialogC", 3);
        engine::Resources::SetRoot(res);
    }
    static void Dialog(const std::filesystem::path& res, const std::string& name, int group) {
        std::ofstream(res / "ui" / ("Win_" + name + ".json"))
            << R"({"name": ")" << name << R"(", "components": [{"type": "RectTransform"},
                  {"type": "WindowInfo", "group": )"
            << group << R"(}, {"type": ")" << name << R"("}]})";
    }
};

TEST_F(LevelUpWindows, RisingTheLevelClosesTheDialogsOfGroupZero) {
    Boot();
    Seconds(0.2f);
    WindowMgr::Instance()->OpenWindow<window_test::DialogC>();
    WindowMgr::Instance()->OpenWindow<window_test::DialogA>();
    ASSERT_EQ(WindowMgr::Instance()->openList(),
              (window_test::Strings{"MainWindow", "DialogC", "DialogA"}));
    Game()->Level->SetValue(2);
    Game()->LevelUp();
    EXPECT_EQ(Game()->Level->Value(), 3);
    // The main screen is of group 0 too; it opens again 1.1 s later.
    EXPECT_EQ(WindowMgr::Instance()->openList(), (window_test::Strings{"DialogC"}));
    EXPECT_TRUE(window_test::DialogC::Instance()->gameObject()->activeInHierarchy());
    Seconds(1.0f);
    EXPECT_EQ(WindowMgr::Instance()->openList(), (window_test::Strings{"DialogC"}));
    Seconds(0.2f);
    EXPECT_EQ(WindowMgr::Instance()->openList(), (window_test::Strings{"DialogC", "MainWindow"}));

    // At the top level nothing rises, and nothing closes.
    WindowMgr::Instance()->OpenWindow<window_test::DialogA>();
    Game()->Level->SetValue(4);
    Game()->LevelUp();
    EXPECT_EQ(WindowMgr::Instance()->openList(),
              (window_test::Strings{"DialogC", "MainWindow", "DialogA"}));
}

}  // namespace
