#pragma once
// A clean runtime whose preference store lives in the test's own folder, with a look at what the
// store file itself holds (read with a connection of its own, the way the next run would see
// it), and the wall clock back on the system clock afterwards.
#include <sqlite3.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Reset.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/support/RuntimeFixture.h"

namespace testing_support {

class SaveFixture : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        engine::PlayerPrefs::SetSaveDirectory(tempDir);
    }
    void TearDown() override {
        RuntimeFixture::TearDown();
        engine::PlayerPrefs::SetSaveDirectory({});
        engine::Clock::UseSystemClock();
    }

    // A new run of the game on the same files: objects destroyed, statics reset, the store
    // closed (committing what it had staged) and read again at its next use.
    static void Restart() { engine::ResetRuntime(); }

    // "kind:value" as the file holds it ("int:5", "string:0.3"), or "<none>".
    std::string FileValue(const std::string& key) const {
        std::string out = "<none>";
        sqlite3* db = nullptr;
        const std::string file = (tempDir / "prefs.db").string();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return out;
        }
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &stmt,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                auto text = [&](int col) {
                    const unsigned char* t = sqlite3_column_text(stmt, col);
                    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
                };
                out = text(0) + ":" + text(1);
            }
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return out;
    }
};

}  // namespace testing_support
