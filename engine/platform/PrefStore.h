#pragma once
// The preference store: integers, floats and strings by key, kept in one SQLite file. The whole
// table lives in memory; writes are staged there and reach the file only at Commit, all of them
// in one transaction, so a crash leaves the file as it was before a commit or after it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefStore {
public:
    enum class Kind : std::uint8_t { Int, Float, String };

    PrefStore() = default;
    // Commits what is staged, then closes.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Reads the file at `file` into memory, creating it (and its folder) when missing. A file that
    // is proven not to be a valid store is logged, moved aside and replaced by a fresh one; a file
    // that only cannot be reached (permissions, a read-only folder, a busy or full disk) is never
    // moved: the store works from memory and tries again at each Commit. A file that can be read
    // but not written is loaded read-only, with one warning that progress will not be kept.
    // Returns whether the file is open; the store is usable either way. Closes any file open
    // before.
    bool Open(const std::filesystem::path& file);
    // Commits what is staged, then lets go of the file. The store is empty afterwards.
    void Close();
    // True from Open until Close, whether or not the file could be reached.
    bool IsOpen() const { return open_; }
    // True while the file itself is open (not just the values in memory).
    bool IsFileOpen() const { return db_ != nullptr; }
    // True while the file was opened only for reading: its values are in memory, and commits
    // keep what they would write in memory instead.
    bool IsReadOnly() const { return readOnly_; }
    const std::filesystem::path& path() const { return path_; }

    // A key held as another kind reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    // Whether the key holds exactly this string; a compare that copies nothing.
    bool HoldsString(std::string_view key, std::string_view value) const;
    // The kind a key holds; false when it holds nothing.
    bool TryGetKind(std::string_view key, Kind& kind) const;
    std::size_t Count() const;

    // The most a key and its value may take together; a larger set is logged and ignored, and
    // the key keeps what it held. Well inside SQLite's own limit.
    static constexpr std::size_t kMaxBytes = 100'000'000;

    // A set replaces the key's value and its kind.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    bool HasStagedChanges() const { return deleteAllStaged_ || !dirty_.empty() || rewriteAll_; }
    // Writes every staged change in one transaction. With nothing staged it touches nothing.
    // On failure the changes stay staged (and in memory) and the next Commit tries again; the
    // first failure of a run of them is logged. Returns true when the file holds every change.
    bool Commit();
    // The commit made at the end of every frame. While commits fail it waits between attempts,
    // a second after the first failure and twice as long after each further one (up to a minute),
    // so a full disk or a missing folder costs a frame now and then instead of every frame.
    // `now` is a clock in seconds that only moves forward.
    bool CommitWhenDue(double now);

    static constexpr double kFirstRetryDelay = 1.0;
    static constexpr double kLongestRetryDelay = 60.0;

    // The SQLite connection, for diagnostics and tests; nullptr while the file is not open.
    sqlite3* Connection() const { return db_; }

private:
    struct Entry {
        Kind kind = Kind::Int;
        bool present = true;  // false: deleted, kept until the delete is committed
        bool dirty = false;
        int i = 0;
        float f = 0.f;
        std::string s;
    };
    using Map = std::map<std::string, Entry, std::less<>>;

    enum class OpenResult { Ok, Invalid, Unavailable };

    const Entry* Find(std::string_view key) const;
    bool Fits(std::string_view key, std::size_t valueBytes) const;
    Entry& Touch(std::string_view key);
    void OpenFile(bool loadValues);
    OpenResult TryOpenFile(bool loadValues, std::string& reason);
    OpenResult CheckSchema(bool& hasTable, std::string& reason);
    OpenResult LoadValues(Map& into, std::string& reason);
    bool PrepareStatements(std::string& reason);
    void MoveAside(std::string_view reason);
    bool WriteStaged();
    bool BindEntry(const std::string& key, const Entry& e);
    void CloseFile();
    void ReportWriteFailure(const std::string& what);
    void ClearStaging();

    std::filesystem::path path_;
    bool open_ = false;
    // The file's values have been read into memory. Until then (the file could not be reached at
    // Open) memory holds only what was set since, and the file's values join them when it opens.
    bool loaded_ = false;
    // A commit failed, or the file went away under us: the next commit writes every value, so that
    // the file matches memory whatever state the failure left it in.
    bool rewriteAll_ = false;
    bool failing_ = false;  // the last commit failed and was logged
    bool readOnly_ = false;
    // The back-off of CommitWhenDue: the clock before which no attempt is made, and the wait
    // after the next failure.
    double nextAttempt_ = 0;
    double retryDelay_ = 0;
    bool deleteAllStaged_ = false;
    Map values_;
    std::vector<Map::iterator> dirty_;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
