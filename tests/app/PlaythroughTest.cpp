// The whole game, played: a steady autoplayer takes a fresh save to the fallen building of
// level 4, headless, and the save it leaves is whole. It runs on its own in ctest
// (floorfall_playthrough) with a limit of its own, since it plays hours of game time.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/RunExecutable.h"
#include "tests/support/TempDir.h"

namespace {

// Every row of the save as the store's kinds say it must be; the level and the coins by name.
void CheckSave(const std::string& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &st, nullptr),
              SQLITE_OK);
    int rows = 0;
    long level = -1;
    double coins = NAN;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string kind = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const int type = sqlite3_column_type(st, 2);
        SCOPED_TRACE(key);
        if (kind == "int") {
            EXPECT_EQ(type, SQLITE_INTEGER);
        } else if (kind == "float") {
            EXPECT_TRUE(type == SQLITE_FLOAT || type == SQLITE_INTEGER);
            EXPECT_TRUE(std::isfinite(sqlite3_column_double(st, 2)));
        } else {
            EXPECT_EQ(kind, "string");
            EXPECT_EQ(type, SQLITE_TEXT);
        }
        if (key == "GameLevel") level = sqlite3_column_int64(st, 2);
        if (key == "GameCoin") {
            // Doubles are kept as text with 15 significant digits.
            const std::string text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            size_t used = 0;
            coins = std::stod(text, &used);
            EXPECT_EQ(used, text.size()) << text;
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_GT(rows, 50);
    EXPECT_EQ(level, 4);
    EXPECT_TRUE(std::isfinite(coins)) << coins;
    EXPECT_GE(coins, 0);
}

TEST(Playthrough, ASteadyPlayerTakesAFreshSaveToTheFallenBuildingOfLevelFour) {
    testing_support::TempDir dir("playthrough");
    const std::string report = dir.string() + "/report.json";
    testing_support::ProcessResult r = testing_support::RunFloorfall(
        "--headless --autoplay --until-end --minutes 480 --seed 11 --report " + report +
            " --save-dir " + dir.string(),
        "", 1500);
    ASSERT_EQ(r.code, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
    std::ifstream in(report);
    ASSERT_TRUE(in);
    const nlohmann::json j = nlohmann::json::parse(in);
    ASSERT_FALSE(j["buildings"].empty());
    EXPECT_EQ(j["buildings"].back()["level"].get<int>(), 4);
    EXPECT_EQ(j["end"]["level"].get<int>(), 4);  // the level stays at 4
    EXPECT_EQ(j["buildings"].size(), 4u);
    EXPECT_GT(j["purchases"].size(), 100u);
    CheckSave(dir.string() + "/prefs.db");
}

}  // namespace
