/*
 * Prepares the engine and a folder per test; derived fixtures must call SetUp before using tempDir
 * or WriteFile.
 */
#include "tests/support/RuntimeFixture.h"

#include <fstream>
#include <random>

#include "engine/assets/ComponentRegistry.h"
#include "engine/compose/EngineComponents.h"

namespace testing_support {

void RuntimeFixture::SetUp() {
    engine::ResetRuntime();
    engine::RegisterEngineComponents();
    std::random_device rd;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The random number keeps simultaneous runs of one test apart.
    tempDir = std::filesystem::temp_directory_path() /
              ("floorfall-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
               std::to_string(rd()));
    std::filesystem::create_directories(tempDir);
}

void RuntimeFixture::TearDown() {
    // Resets before deleting, because closing the preference store can still write into this
    // folder.
    engine::ResetRuntime();
    // With an error code, a failed removal doesn't throw.
    std::error_code ec;
    std::filesystem::remove_all(tempDir, ec);
}

void RuntimeFixture::WriteFile(const std::string& relative, const std::string& contents) const {
    std::filesystem::path p = tempDir / relative;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes here, so the contents are readable on return.
    std::ofstream(p, std::ios::binary) << contents;
}

}  // namespace testing_support
