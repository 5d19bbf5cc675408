// The main screen's templates: the scripts that make them give the committed files back, and the
// screen's controls sit inside the screen, apart from each other, on a portrait phone, a short
// and a tall one, and a wide screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "game/screens/MainWindow.h"
#include "tests/support/GameFixture.h"

namespace fs = std::filesystem;

namespace {

// The build passes the source root in as a macro, so the scripts and the committed resources are
// found wherever the test is run from.
const fs::path kSource = FLOORFALL_SOURCE_DIR;

// The comparisons are strict, so controls that only share an edge are apart: spans 0 to 100 and
// 100 to 200 fail 100 < 100.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Binary mode keeps line endings as they are on disk, so the comparison is byte for byte. A file
// that can't be opened reads as an empty string, which is why the caller checks that the committed
// one exists first.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class MainWindowTemplates : public testing_support::GameFixture {};

TEST_F(MainWindowTemplates, TheScriptsGiveTheCommittedFilesBack) {
    struct Script {
        const char* name;
        const char* resources;  // where its files go below resources/
        int files;
        const char* args = "";  // after the output folder
    };
    // make_sprites.py runs twice and only its argument tells the runs apart. The output folder's
    // name takes in that argument, so the 22 files of one run are not counted with the 14 of the
    // other.
    for (Script s :
         {Script{"make_main_window.py", "", 4}, Script{"make_sprites.py", "Atlas/UI", 22},
          Script{"make_task_windows.py", "", 5}, Script{"make_reward_windows.py", "", 4},
          Script{"make_sprites.py", "Atlas/提升", 14, " 提升"},
          Script{"make_upgrade_windows.py", "", 6}}) {
        const fs::path out = tempDir / (std::string(s.name) + s.args);
        // The paths are quoted because they may hold spaces. The arguments are appended bare, so a
        // non-empty one has to begin with its own space.
        const std::string command = "python3 \"" + (kSource / "scripts" / s.name).string() +
                                    "\" \"" + out.string() + "\"" + s.args;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        int files = 0;
        // The walk goes from the made files to the committed ones, so it can't notice a file that
        // a script has stopped making; the count after the loop does that.
        for (const auto& e : fs::recursive_directory_iterator(out)) {
            if (!e.is_regular_file()) continue;
            ++files;
            const fs::path rel = fs::relative(e.path(), out);
            const fs::path committed = kSource / "resources" / s.resources / rel;
            ASSERT_TRUE(fs::exists(committed)) << rel << " is made but not committed";
            // Comparing inside EXPECT_TRUE keeps a failure from printing both files whole.
            EXPECT_TRUE(ReadAll(e.path()) == ReadAll(committed))
                << rel << " differs from what scripts/" << s.name << " makes: run it and commit";
        }
        EXPECT_EQ(files, s.files) << s.name;
    }
}

TEST_F(MainWindowTemplates, EveryControlIsOnScreenAndClearOfTheOthersOnEveryShape) {
    const char* controls[] = {"Root/BG/BtnCollect",  "Root/BG/BtnShop",     "Root/BtnSpecial",
                              "Root/BtnTask",        "Root/up/BG/coin (1)", "Root/up/BG/coin",
                              "Root/Life",           "Root/progress",       "Root/up/BG/coin (2)",
                              "Root/up/BG/imgZombie"};
    for (ScreenShape shape : kScreenShapes) {
        Restart();
        SetScreen(shape.w, shape.h);
        Boot();
        Seconds(0.5f);
        game::MainWindow* w = game::MainWindow::Instance();
        ASSERT_TRUE(w && w->hasOpen);
        Frames(1);
        // The rectangles stay in the order of the paths, so controls[i] names rects[i]. A control
        // without a rectangle ends the test instead of being skipped, which would shift the names.
        std::vector<engine::Rect> rects;
        for (const char* path : controls) {
            auto* rt =
                w->transform()->Find(path)->gameObject()->GetComponent<engine::RectTransform>();
            engine::Rect r;
            ASSERT_TRUE(rt->GetScreenRect(r)) << path;
            EXPECT_GE(r.xMin(), 0) << path << " at " << shape.w << "x" << shape.h;
            EXPECT_GE(r.yMin(), 0) << path << " at " << shape.w << "x" << shape.h;
            EXPECT_LE(r.xMax(), shape.w) << path << " at " << shape.w << "x" << shape.h;
            EXPECT_LE(r.yMax(), shape.h) << path << " at " << shape.w << "x" << shape.h;
            // Each control is held against those before it, so every pair is compared once: ten
            // controls make 45 pairs per shape.
            for (std::size_t i = 0; i < rects.size(); ++i)
                EXPECT_FALSE(Overlap(rects[i], r))
                    << path << " overlaps " << controls[i] << " at " << shape.w << "x" << shape.h;
            rects.push_back(r);
        }
        // The create button is large and low, within a thumb's reach.
        EXPECT_GT(rects[0].width, 0.2f * static_cast<float>(std::min(shape.w, shape.h)));
        EXPECT_LT(rects[0].yMax(), 0.45f * static_cast<float>(shape.h));
    }
}

}  // namespace
