// The check that the frame loop allocates nothing once it has settled. A program of its own:
// it replaces the global operator new, which the shared test binary must not have.
#include <gtest/gtest.h>

#include "tests_alloc/AllocCounter.h"

int main(int argc, char** argv) {
    alloc_check::InstallSqliteCounter();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
