// The counter itself: a check that passes because nothing is counted would be worse than none.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "tests_alloc/AllocCounter.h"

namespace {

TEST(AllocCounter, SeesNewContainersAndSqlite) {
    alloc_check::Begin();
    auto p = std::make_unique<int>(7);
    std::vector<int> v(100);
    std::string s(200, 'x');
    alloc_check::Counts c = alloc_check::End();
    EXPECT_EQ(c.news, 3);
    EXPECT_EQ(c.sqlite, 0);
    EXPECT_EQ(*p + v[99] + s[199], 7 + 'x');

    sqlite3* db = nullptr;
    alloc_check::Begin();
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    c = alloc_check::End();
    sqlite3_close(db);
    EXPECT_GT(c.sqlite, 0);
}

}  // namespace
