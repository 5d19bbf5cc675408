#include "engine/platform/PrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const char* KindName(PrefStore::Kind kind) {
    switch (kind) {
        case PrefStore::Kind::Int:
            return "int";
        case PrefStore::Kind::Float:
            return "float";
        case PrefStore::Kind::String:
            return "string";
    }
    return "?";
}

// The files SQLite keeps beside a database; a store set aside takes them along, so that what was
// set aside can still be opened and looked at as it stood.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// Keys and SQLite's reports come in any shape; a log line shows a printable piece of one line.
std::string Printable(std::string_view text, std::size_t kMax = 40) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < kMax; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\t')
            out += ' ';
        else
            out += (c >= 0x20 && c != 0x7f) ? static_cast<char>(c) : '?';
    }
    if (text.size() > kMax) out += "...";
    return out;
}

// Errors that say nothing about the file itself: it is busy, the disk is failing or full, memory
// ran out, or the file or its folder may not be opened, read or written by this process. A file
// is set aside only for what it is, never for where it stands or who may touch it.
bool IsTransient(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

void Finalize(sqlite3_stmt*& stmt) {
    sqlite3_finalize(stmt);
    stmt = nullptr;
}

// Runs a statement to its end; the rows, if any, are dropped.
int Run(sqlite3_stmt* stmt) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
    const unsigned char* text = sqlite3_column_text(stmt, col);
    int bytes = sqlite3_column_bytes(stmt, col);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes))
                : std::string();
}

std::string AsideStamp() {
    DateTime now = Clock::UtcNow();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(),
                  now.Day(), now.Hour(), now.Minute(), now.Second());
    return buffer;
}

bool HasSqliteHeader(const fs::path& file) {
    static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
    char header[sizeof kMagic] = {};
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return true;  // unreadable: let SQLite say why
    std::size_t got = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    return got == sizeof header && std::memcmp(header, kMagic, sizeof kMagic) == 0;
}

// Runs the quick integrity check; its first row is the verdict ("ok").
int QuickCheck(sqlite3* db, std::string& verdict) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) verdict = ColumnText(check, 0);
    sqlite3_finalize(check);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The file as an SQLite URI, with the characters a URI gives meaning to escaped.
std::string FileUri(const fs::path& file) {
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(file).string()) {
        if (c == '?' || c == '#' || c == '%' || c < 0x21 || c >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

}  // namespace

PrefStore::~PrefStore() {
    Close();
}

// ---- values in memory ------------------------------------------------------------------------

const PrefStore::Entry* PrefStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.present) return nullptr;
    return &it->second;
}

PrefStore::Entry& PrefStore::Touch(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Entry{}).first;
    if (!it->second.dirty) {
        it->second.dirty = true;
        dirty_.push_back(it);
    }
    return it->second;
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
    const Entry* e = Find(key);
    return e && e->kind == Kind::Int ? e->i : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const Entry* e = Find(key);
    return e && e->kind == Kind::Float ? e->f : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Entry* e = Find(key);
    return e && e->kind == Kind::String ? e->s : std::string(defaultValue);
}

bool PrefStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

bool PrefStore::HoldsString(std::string_view key, std::string_view value) const {
    const Entry* e = Find(key);
    return e && e->kind == Kind::String && e->s == value;
}

bool PrefStore::TryGetKind(std::string_view key, Kind& kind) const {
    const Entry* e = Find(key);
    if (e) kind = e->kind;
    return e != nullptr;
}

std::size_t PrefStore::Count() const {
    std::size_t n = 0;
    for (const auto& [key, e] : values_)
        if (e.present) ++n;
    return n;
}

bool PrefStore::Fits(std::string_view key, std::size_t valueBytes) const {
    if (key.size() <= kMaxBytes && valueBytes <= kMaxBytes - key.size()) return true;
    // One row the file cannot take would fail every commit after it, and with it every other
    // value; refuse it here, where the caller can still be told.
    Log::Error("Preference \"" + Printable(key) +
               "\" not set: " + std::to_string(key.size() + valueBytes) +
               " bytes is more than the store keeps (" + std::to_string(kMaxBytes) + ")");
    return false;
}

void PrefStore::SetInt(std::string_view key, int value) {
    if (!Fits(key, 0)) return;
    Entry& e = Touch(key);
    e.present = true;
    e.kind = Kind::Int;
    e.i = value;
    e.s.clear();
}

void PrefStore::SetFloat(std::string_view key, float value) {
    if (!Fits(key, 0)) return;
    Entry& e = Touch(key);
    e.present = true;
    e.kind = Kind::Float;
    e.f = value;
    e.s.clear();
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    if (!Fits(key, value.size())) return;
    Entry& e = Touch(key);
    e.present = true;
    e.kind = Kind::String;
    e.s.assign(value.data(), value.size());
}

void PrefStore::DeleteKey(std::string_view key) {
    // While the file's values are not in memory yet, the file may hold the key; remember the
    // delete all the same.
    if (loaded_ && !Find(key)) return;
    Entry& e = Touch(key);
    e.present = false;
    e.s.clear();
    e.s.shrink_to_fit();
}

void PrefStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    deleteAllStaged_ = true;
}

// ---- opening ---------------------------------------------------------------------------------

bool PrefStore::Open(const fs::path& file) {
    Close();
    path_ = file;
    open_ = true;
    OpenFile(true);
    return db_ != nullptr;
}

void PrefStore::Close() {
    if (!open_) return;
    Commit();
    CloseFile();
    values_.clear();
    dirty_.clear();
    open_ = loaded_ = rewriteAll_ = failing_ = deleteAllStaged_ = readOnly_ = false;
    nextAttempt_ = retryDelay_ = 0;
}

void PrefStore::CloseFile() {
    Finalize(begin_);
    Finalize(commit_);
    Finalize(rollback_);
    Finalize(upsert_);
    Finalize(delete_);
    Finalize(deleteAll_);
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void PrefStore::OpenFile(bool loadValues) {
    std::string reason;
    OpenResult result = TryOpenFile(loadValues, reason);
    if (result == OpenResult::Invalid) {
        CloseFile();
        MoveAside(reason);
        if (!Exists(path_)) {
            std::string again;
            result = TryOpenFile(loadValues, again);
            if (result != OpenResult::Ok) reason = again;
        }
    }
    // Only a commit that went through ends a run of failures; opening alone proves nothing.
    if (result == OpenResult::Ok) return;
    CloseFile();
    if (!failing_)
        Log::Error("Preference store " + path_.string() + " cannot be opened (" + reason +
                   "); keeping preferences in memory and trying again at the next save");
    failing_ = true;
}

PrefStore::OpenResult PrefStore::TryOpenFile(bool loadValues, std::string& reason) {
    std::error_code ec;
    fs::path folder = path_.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            reason = "cannot create folder " + folder.string() + ": " + ec.message();
            return OpenResult::Unavailable;
        }
    }
    fs::file_status status = fs::status(path_, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        reason = "not a regular file";
        return OpenResult::Invalid;
    }
    // Who may touch the file is no verdict on what it holds: a save this process may not read is
    // left where it is, and one it may read but not write is played from without being changed.
    std::string readOnlyWhy;
    const std::string folderText = folder.empty() ? std::string(".") : folder.string();
    if (fs::exists(status)) {
        int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            reason = std::string("cannot read it: ") + std::strerror(errno);
            return OpenResult::Unavailable;
        }
        ::close(fd);
        fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            readOnlyWhy = std::string("the file cannot be written: ") + std::strerror(errno);
        else
            ::close(fd);
        // The store's journal lives beside it: a folder that takes no new file takes no commit.
        if (readOnlyWhy.empty() && ::access(folderText.c_str(), W_OK | X_OK) != 0)
            readOnlyWhy = "its folder cannot be written: " + std::string(std::strerror(errno));
    } else if (::access(folderText.c_str(), W_OK | X_OK) != 0) {
        reason = std::string("cannot create it: ") + std::strerror(errno);
        return OpenResult::Unavailable;
    }
    // Spot a file that is no database at all before SQLite looks at it: SQLite would first treat
    // a -journal beside it as its own and roll it back, changing what is to be set aside.
    if (fs::exists(status) && fs::file_size(path_, ec) > 0 && !ec && !HasSqliteHeader(path_)) {
        reason = "not an SQLite database";
        return OpenResult::Invalid;
    }

    const int flags =
        readOnlyWhy.empty() ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return IsTransient(rc) ? OpenResult::Unavailable : OpenResult::Invalid;
    }
    sqlite3_extended_result_codes(db_, 1);
    // SQLite itself falls back to reading when the file refuses writes.
    if (readOnlyWhy.empty() && sqlite3_db_readonly(db_, "main") == 1)
        readOnlyWhy = "the file cannot be written";

    // The first statement reads the file; garbage shows up here as "not a database".
    std::string verdict;
    rc = QuickCheck(db_, verdict);
    // A store in write-ahead mode needs its shared-memory file beside it even to be read; where
    // the folder takes no new file, read the store as a file nothing else changes.
    if (!readOnlyWhy.empty() &&
        ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_READONLY)) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        const std::string uri = FileUri(path_) + "?immutable=1";
        rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            rc = QuickCheck(db_, verdict);
        }
    }
    if (rc != SQLITE_OK) {
        reason = sqlite3_errmsg(db_);
        return IsTransient(rc) ? OpenResult::Unavailable : OpenResult::Invalid;
    }
    if (verdict != "ok") {
        reason = "integrity check failed: " + Printable(verdict, 160);
        return OpenResult::Invalid;
    }

    bool hasTable = false;
    OpenResult result = CheckSchema(hasTable, reason);
    if (result != OpenResult::Ok) return result;

    Map fromFile;
    if (loadValues && hasTable) {
        result = LoadValues(fromFile, reason);
        if (result != OpenResult::Ok) return result;
    }
    if (!readOnlyWhy.empty()) {
        if (loadValues) {
            if (!deleteAllStaged_) values_.merge(fromFile);
            loaded_ = true;
        }
        if (!readOnly_)
            Log::Warning("Preference store " + path_.string() + " can be read but not written (" +
                         readOnlyWhy +
                         "); playing from what it holds, but progress will not be kept");
        readOnly_ = true;
        return OpenResult::Ok;
    }

    // Every frame that changed a value commits, up to sixty times a second. WAL with
    // synchronous=NORMAL makes each commit one append to the log with no flush to the device:
    // a killed process (how phones end apps) loses nothing that was committed, and a power cut
    // can lose the last commits since a checkpoint but never leaves a torn store. A flush per
    // frame (synchronous=FULL) would stall the frame and wear the flash for no gain the game
    // needs. Where WAL is not available (a file system without shared memory) the rollback
    // journal is only safe against power loss with FULL, so it gets FULL.
    sqlite3_stmt* mode = nullptr;
    std::string journal;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) == SQLITE_OK) {
        if (sqlite3_step(mode) == SQLITE_ROW) journal = ColumnText(mode, 0);
        sqlite3_finalize(mode);
    }
    const char* sync = journal == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL";
    rc = sqlite3_exec(db_, sync, nullptr, nullptr, nullptr);
    // The kind check is spelled as comparisons: SQLite checks "kind IN (...)" by building a
    // temporary table for every row written, a dozen allocations per value saved.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db_,
                          "CREATE TABLE IF NOT EXISTS prefs ("
                          "key TEXT PRIMARY KEY NOT NULL, "
                          "kind TEXT NOT NULL "
                          "CHECK (kind = 'int' OR kind = 'float' OR kind = 'string'), "
                          "value)",
                          nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        reason = sqlite3_errmsg(db_);
        return IsTransient(rc) ? OpenResult::Unavailable : OpenResult::Invalid;
    }
    if (!PrepareStatements(reason)) return OpenResult::Unavailable;
    if (loadValues) {
        // What was set, deleted or wiped while the file was out of reach wins over the file.
        if (!deleteAllStaged_) values_.merge(fromFile);
        loaded_ = true;
    }
    return OpenResult::Ok;
}

PrefStore::OpenResult PrefStore::CheckSchema(bool& hasTable, std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    int objects = 0;
    hasTable = false;
    int rc = sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_schema", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            ++objects;
            if (ColumnText(stmt, 0) == "table" && ColumnText(stmt, 1) == "prefs") hasTable = true;
        }
        sqlite3_finalize(stmt);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        reason = sqlite3_errmsg(db_);
        return IsTransient(rc) ? OpenResult::Unavailable : OpenResult::Invalid;
    }
    // An empty database (a new or zero-length file) becomes a store; anything else must be one.
    if (objects == 0) return OpenResult::Ok;
    if (!hasTable) {
        reason = "an SQLite database without a prefs table";
        return OpenResult::Invalid;
    }

    const char* expected[] = {"key", "kind", "value"};
    int column = 0;
    bool keyIsPrimary = false;
    bool matches = true;
    rc = sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('prefs')", -1, &stmt,
                            nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (column >= 3 || ColumnText(stmt, 0) != expected[column]) matches = false;
            if (column == 0 && sqlite3_column_int(stmt, 1) == 1) keyIsPrimary = true;
            ++column;
        }
        sqlite3_finalize(stmt);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        reason = sqlite3_errmsg(db_);
        return IsTransient(rc) ? OpenResult::Unavailable : OpenResult::Invalid;
    }
    if (!matches || column != 3 || !keyIsPrimary) {
        reason = "the prefs table has other columns than key, kind, value";
        return OpenResult::Invalid;
    }
    return OpenResult::Ok;
}

PrefStore::OpenResult PrefStore::LoadValues(Map& into, std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::string key = ColumnText(stmt, 0);
            std::string kind = ColumnText(stmt, 1);
            int type = sqlite3_column_type(stmt, 2);
            Entry e;
            bool valid = sqlite3_column_type(stmt, 0) == SQLITE_TEXT;
            if (kind == "int") {
                sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
                valid = valid && type == SQLITE_INTEGER && v >= std::numeric_limits<int>::min() &&
                        v <= std::numeric_limits<int>::max();
                e.kind = Kind::Int;
                e.i = static_cast<int>(v);
            } else if (kind == "float") {
                // SQLite keeps no NaN; binding one stores NULL, so NULL reads back as NaN.
                valid = valid &&
                        (type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL);
                e.kind = Kind::Float;
                e.f = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                          : static_cast<float>(sqlite3_column_double(stmt, 2));
            } else if (kind == "string") {
                valid = valid && type == SQLITE_TEXT;
                e.kind = Kind::String;
                e.s = ColumnText(stmt, 2);
            } else {
                valid = false;
            }
            if (!valid) {
                sqlite3_finalize(stmt);
                reason = "key \"" + Printable(key) + "\" holds no valid " +
                         (kind.empty() ? std::string("value") : Printable(kind) + " value");
                return OpenResult::Invalid;
            }
            into.emplace(std::move(key), std::move(e));
        }
        sqlite3_finalize(stmt);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        reason = sqlite3_errmsg(db_);
        return IsTransient(rc) ? OpenResult::Unavailable : OpenResult::Invalid;
    }
    return OpenResult::Ok;
}

bool PrefStore::PrepareStatements(std::string& reason) {
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } const statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) !=
            SQLITE_OK) {
            reason = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

void PrefStore::MoveAside(std::string_view reason) {
    fs::path folder = path_.parent_path();
    std::string base = path_.filename().string() + ".corrupt-" + AsideStamp();
    auto taken = [&](const std::string& name) {
        if (Exists(folder / name)) return true;
        for (const char* suffix : kSidecars)
            if (Exists(folder / (name + suffix))) return true;
        return false;
    };
    std::string name = base;
    for (int n = 1; taken(name); ++n)
        name = base + "-" + std::to_string(n);
    fs::path aside = folder / name;

    std::error_code ec;
    fs::rename(path_, aside, ec);
    std::string line = "Preference store " + path_.string() + " is not a valid store (" +
                       std::string(reason) + "); ";
    if (ec) {
        line += "could not move it aside (" + ec.message() +
                "); keeping preferences in memory and trying again at the next save";
        if (!failing_) Log::Error(line);
        failing_ = true;
        return;
    }
    for (const char* suffix : kSidecars) {
        fs::path from = path_.string() + suffix;
        std::error_code sidecarError;
        // Left behind, a log would be replayed into the fresh store.
        if (Exists(from)) {
            fs::rename(from, aside.string() + suffix, sidecarError);
            if (sidecarError) fs::remove(from, sidecarError);
        }
    }
    Log::Error(line + "moved it aside to " + aside.string() + " and started a fresh one");
}

// ---- committing ------------------------------------------------------------------------------

void PrefStore::ClearStaging() {
    for (Map::iterator it : dirty_) {
        it->second.dirty = false;
        if (!it->second.present) values_.erase(it);
    }
    dirty_.clear();
    deleteAllStaged_ = false;
    rewriteAll_ = false;
}

bool PrefStore::CommitWhenDue(double now) {
    if (!HasStagedChanges()) return true;
    if (!open_ || readOnly_) return false;
    if (failing_ && now < nextAttempt_) return false;
    if (Commit()) return true;
    retryDelay_ =
        retryDelay_ <= 0 ? kFirstRetryDelay : std::min(retryDelay_ * 2, kLongestRetryDelay);
    nextAttempt_ = now + retryDelay_;
    return false;
}

bool PrefStore::Commit() {
    if (!HasStagedChanges()) return true;
    if (!open_) return false;
    // Read-only: what would be written stays in memory; the warning at open said so.
    if (readOnly_) return false;

    if (db_) {
        // On this platform SQLite goes on writing to a file that was deleted or replaced while
        // open, and everything would vanish with the process. Start a new file and write it all.
        int moved = 0;
        if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
            moved) {
            Log::Error("Preference store " + path_.string() +
                       " was removed or replaced while in use; writing every preference again");
            CloseFile();
            rewriteAll_ = true;
        }
    }
    if (!db_) {
        OpenFile(!loaded_);
        if (!db_) return false;
    }
    if (!WriteStaged()) return false;
    ClearStaging();
    if (failing_) Log::Info("Preferences are saved to " + path_.string() + " again");
    failing_ = false;
    nextAttempt_ = retryDelay_ = 0;
    return true;
}

bool PrefStore::BindEntry(const std::string& key, const Entry& e) {
    sqlite3_reset(upsert_);
    int rc = sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(upsert_, 2, KindName(e.kind), -1, SQLITE_STATIC);
    if (rc == SQLITE_OK) {
        switch (e.kind) {
            case Kind::Int:
                rc = sqlite3_bind_int(upsert_, 3, e.i);
                break;
            case Kind::Float:
                rc = sqlite3_bind_double(upsert_, 3, static_cast<double>(e.f));
                break;
            case Kind::String:
                rc = sqlite3_bind_text(upsert_, 3, e.s.data(), static_cast<int>(e.s.size()),
                                       SQLITE_STATIC);
                break;
        }
    }
    return rc == SQLITE_OK;
}

bool PrefStore::WriteStaged() {
    int rc = Run(begin_);
    if (rc == SQLITE_OK && (rewriteAll_ || deleteAllStaged_)) rc = Run(deleteAll_);
    if (rewriteAll_) {
        for (auto it = values_.begin(); rc == SQLITE_OK && it != values_.end(); ++it) {
            if (!it->second.present) continue;
            rc = BindEntry(it->first, it->second) ? Run(upsert_) : SQLITE_TOOBIG;
        }
    } else {
        for (std::size_t n = 0; rc == SQLITE_OK && n < dirty_.size(); ++n) {
            const auto& [key, e] = *dirty_[n];
            if (e.present) {
                rc = BindEntry(key, e) ? Run(upsert_) : SQLITE_TOOBIG;
            } else {
                sqlite3_reset(delete_);
                rc = sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()),
                                       SQLITE_STATIC);
                if (rc == SQLITE_OK) rc = Run(delete_);
            }
        }
    }
    if (rc == SQLITE_OK) rc = Run(commit_);
    sqlite3_clear_bindings(upsert_);
    sqlite3_clear_bindings(delete_);
    if (rc == SQLITE_OK) return true;

    std::string message = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) Run(rollback_);
    ReportWriteFailure(message);
    return false;
}

void PrefStore::ReportWriteFailure(const std::string& what) {
    if (!failing_)
        Log::Error("Could not save preferences to " + path_.string() + " (" + what +
                   "); keeping them in memory and trying again at the next save");
    failing_ = true;
    // The file may be gone, full or half-broken; start again from a fresh connection and write
    // every value, so the file ends up matching memory whatever the failure left behind.
    CloseFile();
    rewriteAll_ = true;
}

}  // namespace engine
