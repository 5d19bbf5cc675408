// The executable checks what the game cannot run without before it starts: a table without rows,
// a level without all its floors, a zombie type without its row, a template start-up opens. It
// stops with exit 1 and one line that names everything missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunExecutable.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunFloorfall;

// Binary mode brings the bytes back unaltered. A file that cannot be opened reads as an empty
// string.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Empty text leaves the file in place with no bytes, which is how the empty table is made. The
// stream is a temporary, so it is flushed and closed by the end of the statement, before the game
// reads the file.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Drops the lines of a table for which `drop` holds, the comment and field lines kept.
void DropRows(const fs::path& file, const std::function<bool(const std::string&)>& drop) {
    // The whole table is in memory before Write truncates the same path.
    std::istringstream in(Read(file));
    std::string out, line;
    for (int n = 1; std::getline(in, line); ++n)
        if (n <= 2 || !drop(line)) out += line + "\n";
    Write(file, out);
}

// One way of damaging a copy of the resources, with the pieces of text the refusal must then
// contain.
struct Case {
    const char* name;
    std::function<void(const fs::path& resources)> damage;
    std::vector<const char*> says;
};

TEST(StartupCheck, WhatTheGameCannotRunWithoutStopsItWithOneLine) {
    const Case cases[] = {
        {"empty building table",
         [](const fs::path& r) { Write(r / "refdata/building.txt", ""); },
         {"refdata/building.txt has no rows"}},
        {"units table of noise",
         [](const fs::path& r) { Write(r / "refdata/units.txt", "q#@!\n%%%\n"); },
         {"refdata/units.txt has no rows"}},
        {"zombie table cut in half",
         [](const fs::path& r) {
             // Cuts by bytes, so the last row may be left incomplete. The case relies on the Boom
             // row not surviving whole in the first half.
             const std::string text = Read(r / "refdata/corpse.txt");
             Write(r / "refdata/corpse.txt", text.substr(0, text.size() / 2));
         },
         {"corpse.txt has no Boom zombie"}},
        {"a floor of level 2 gone",
         [](const fs::path& r) {
             // The tabs on both sides make this match whole fields: level 2, floor 3 is dropped,
             // but level 12 or floor 30 is not.
             DropRows(r / "refdata/building.txt",
                      [](const std::string& l) { return l.find("\t2\t3\t") != std::string::npos; });
         },
         {"building.txt has no floor 3 of level 2"}},
        {"level template gone",
         [](const fs::path& r) { fs::remove(r / "Prefab/Level/Level3.json"); },
         {"template Prefab/Level/Level3"}},
        {"nothing at all",
         [](const fs::path& r) {
             // The folder is put back empty, so the check meets missing files rather than a
             // missing folder, and has to name several things at once.
             fs::remove_all(r);
             fs::create_directories(r);
         },
         {"refdata/units.txt", "refdata/task.txt", "template ui/UIRoot"}},
    };
    // The process id keeps test processes running side by side out of each other's folders.
    const fs::path base =
        fs::temp_directory_path() / ("floorfall-startcheck-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy; otherwise the damage done by the one before would
        // still be there.
        fs::remove_all(base);
        const fs::path resources = base / "resources";
        fs::create_directories(base);
        fs::copy(FLOORFALL_SOURCE_DIR "/resources", resources, fs::copy_options::recursive);
        c.damage(resources);
        ProcessResult r = RunFloorfall("--headless --frames 5 --resources " + resources.string() +
                                       " --save-dir " + (base / "saves").string());
        EXPECT_EQ(r.code, 1) << r.output;
        const std::string prefix = "floorfall: cannot start without ";
        const size_t at = r.output.find(prefix);
        // Must end the test here, because substr below would throw if given npos as its start.
        ASSERT_NE(at, std::string::npos) << r.output;
        // Cuts out the text from the prefix to the end of its line. Searching only this piece
        // proves that everything missing is named in that one line, not spread over the output.
        const std::string line = r.output.substr(at, r.output.find('\n', at) - at);
        for (const char* s : c.says)
            EXPECT_NE(line.find(s), std::string::npos) << line;
        EXPECT_EQ(r.output.find("init over"), std::string::npos) << "the game did not start";
    }
    fs::remove_all(base);
}

}  // namespace
