// Windows that cannot be made: a missing template, a template without a window on it, and
// WindowInfo settings that make no sense. Each says so in the log and nothing else happens.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/ui/WindowTestSupport.h"

using namespace window_test;
using engine::LogLevel;

namespace {

// Opens windows whose templates are absent, incomplete or invalid, then compares the captured
// errors with the expected ones and looks for leftovers in the manager's lists, the hook log or
// the object count. SetUp puts a UI root in place first, so a failure comes from the window's own
// template. The last test is the contrast: without WindowInfo the window still opens, with only a
// warning.
class WindowFailure : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_NE(MakeRoot(), nullptr);
    }
    // Keeps error messages in logged order, so comparing the whole list also catches an extra or
    // repeated error, while warnings don't disturb it.
    static Strings Errors(const engine::LogCapture& log) {
        Strings out;
        for (const auto& e : log.entries())
            if (e.level == LogLevel::Error) out.push_back(e.message);
        return out;
    }
};

TEST_F(WindowFailure, MissingTemplateIsReportedOnceThenEachOpenAndCloseSaysTheWindowIsNull) {
    engine::LogCapture log;
    mgr().OpenWindow<NoTemplateWindow>();
    EXPECT_EQ(Errors(log), (Strings{"Failed UIPrb_Local from ui/Win_NoTemplateWindow",
                                    "无法获得窗口NoTemplateWindow资源！",
                                    "open window fail window is null NoTemplateWindow"}));
    EXPECT_TRUE(mgr().openList().empty());
    EXPECT_TRUE(mgr().OpenWindowList().empty());

    // The failure is remembered: the loader is not asked again.
    log.Clear();
    // Closing has to look the window up too, so it logs the same "open window fail" line as
    // opening.
    mgr().CloseWindow<NoTemplateWindow>();
    mgr().OpenWindow("NoTemplateWindow");
    EXPECT_EQ(Errors(log), (Strings{"open window fail window is null NoTemplateWindow",
                                    "open window fail window is null NoTemplateWindow"}));
    EXPECT_EQ(NoTemplateWindow::Instance(), nullptr);
    // The name stays in the list with a null value; the count is asserted first because at()
    // throws on a missing key.
    ASSERT_EQ(mgr().allList().count("NoTemplateWindow"), 1u);
    EXPECT_EQ(mgr().allList().at("NoTemplateWindow"), nullptr);
}

TEST_F(WindowFailure, TemplateWithoutAWindowIsReportedAndLeavesNothingBehind) {
    WriteFile("ui/Win_Plain.json", R"({"name": "Plain", "components": [
        {"type": "RectTransform"}, {"type": "WindowInfo"}]})");
    int before = engine::World::Instance().objectCount();
    engine::LogCapture log;
    mgr().OpenWindow("Plain");
    EXPECT_EQ(Errors(log),
              (Strings{"预制上没有挂对应的脚本:Plain", "open window fail window is null Plain"}));
    // Lets a frame pass so that any deferred destruction is done before counting.
    Frames(1);
    EXPECT_EQ(engine::World::Instance().objectCount(), before);
    EXPECT_TRUE(mgr().openList().empty());
}

TEST_F(WindowFailure, BadWindowInfoSettingsFailTheTemplate) {
    // "windowType" 4 is one past System (3), and the last case differs from the valid
    // "IsMainWindow" only in its first letter.
    const char* cases[] = {
        R"("windowType": "Popup")", R"("windowType": 4)",   R"("animType": "Bounce")",
        R"("closeAnimType": -1)",   R"("animTime": -0.1)",  R"("animTime": "fast")",
        R"("group": 1.5)",          R"("IsMainWindow": 1)", R"("openPos": [0, 1])",
        R"("isMainWindow": true)",
    };
    for (const char* info : cases) {
        SCOPED_TRACE(info);
        // Every case rewrites the same Win_DialogA.json, so the cached template and the remembered
        // failure must go first.
        engine::ResetRuntime();
        game::RegisterGameComponents();
        engine::Resources::SetRoot(tempDir);
        ASSERT_NE(MakeRoot(), nullptr);
        WriteDialog("DialogA", info);
        engine::LogCapture log;
        mgr().OpenWindow<DialogA>();
        Strings errors = Errors(log);
        // Stops here on a wrong count, since errors[3] is read below.
        ASSERT_EQ(errors.size(), 4u);
        EXPECT_NE(errors[0].find("Win_DialogA.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("WindowInfo"), std::string::npos) << errors[0];
        EXPECT_EQ(errors[3], "open window fail window is null DialogA");
        EXPECT_TRUE(hooks().empty());
    }
}

TEST_F(WindowFailure, WindowWithoutWindowInfoUsesTheDefaults) {
    // Written by hand because WriteDialog always adds a WindowInfo.
    WriteFile("ui/Win_DialogA.json", R"({"name": "DialogA", "components": [
        {"type": "RectTransform"}, {"type": "DialogA"}]})");
    engine::LogCapture log;
    mgr().OpenWindow<DialogA>();
    ASSERT_NE(DialogA::Instance(), nullptr);
    EXPECT_TRUE(DialogA::Instance()->hasOpen);
    EXPECT_EQ(DialogA::Instance()->windowInfo()->windowType, game::WindowType::Normal);
    EXPECT_EQ(DialogA::Instance()->windowInfo()->group, 0);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "WindowInfo missing on DialogA, using the defaults"));
}

}  // namespace
