#pragma once
// A clean runtime per test: the world is emptied and every static reset before and after, and a
// private temporary folder is at hand for resources and saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Reset.h"

namespace testing_support {

class RuntimeFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs n frames at a fixed step.
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine::App::Frame(dt);
    }
    // Writes a file below the temporary folder, creating folders as needed.
    void WriteFile(const std::string& relative, const std::string& contents) const;

    std::filesystem::path tempDir;
};

}  // namespace testing_support
