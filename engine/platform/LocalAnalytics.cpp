/*
 * Turns events into JSON lines, gathers them in memory and appends them to a file in one block per
 * frame. Initialize picks the file and the session, Step counts the start delay down, and until it
 * ends Record refuses events. Flush empties the shared pending_ buffer only after a complete
 * write, so a failed one is tried again on the next frame.
 */
#include "engine/platform/LocalAnalytics.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/Time.h"
#include "engine/platform/Guid.h"
#include "engine/platform/PlayerPrefs.h"

namespace engine {
namespace {

// Returns a reference to the pointer so that Install can assign through it; null means the local
// service answers.
AnalyticsService*& Installed() {
    static AnalyticsService* installed = nullptr;
    return installed;
}

// What waits for a disk that keeps refusing is bounded: past this the oldest lines go.
constexpr std::size_t kMaxPending = 256 * 1024;

}  // namespace

AnalyticsService& AnalyticsService::Current() {
    AnalyticsService* s = Installed();
    return s ? *s : LocalAnalytics::Instance();
}

void AnalyticsService::Install(AnalyticsService* service) {
    Installed() = service;
}

LocalAnalytics& LocalAnalytics::Instance() {
    static LocalAnalytics service;
    static ResetHook hook([] { service.Reset(); });
    return service;
}

LocalAnalytics::LocalAnalytics() {
    pending_.reserve(8 * 1024);
    App::AddStageHandler(FrameStage::Input, [] { Instance().Step(Time::unscaledDeltaTime()); });
    App::AddStageHandler(FrameStage::Commit, [] { Instance().Flush(); });
}

void LocalAnalytics::Reset() {
    // A run that ends writes what it recorded, as quitting would.
    Flush();
    // Must follow the flush, which needs file_ and pending_. Lines it could not write are dropped
    // here.
    initializing_ = initialized_ = false;
    startLeft_ = 0;
    ready_ = nullptr;
    file_.clear();
    session_.clear();
    pending_.clear();
    failing_ = false;
    startDelay = 0;
    rotateBytes = kRotateBytes;
}

// A second call only logs a warning, and its ready callback never runs.
void LocalAnalytics::Initialize(const std::string& /*gameKey*/, const std::string& /*secretKey*/,
                                std::function<void()> ready) {
    if (initialized_ || initializing_) {
        Log::Warning("LocalAnalytics: already started");
        return;
    }
    const std::filesystem::path dir = PlayerPrefs::SaveDirectory();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    file_ = dir / kFileName;
    RepairTail();
    session_ = NewGuid();
    ready_ = std::move(ready);
    initializing_ = true;
    // Even with a delay of 0, ready is called from a later Step, never from inside this call.
    startLeft_ = startDelay;
}

void LocalAnalytics::Step(float dt) {
    if (!initializing_) return;
    startLeft_ -= dt;
    if (startLeft_ > 0) return;
    initializing_ = false;
    initialized_ = true;
    Log::Info("LocalAnalytics: recording to " + file_.string());
    // Moved out first, so the callback may change ready_ while it runs; initialized_ is already
    // true, so it can record events.
    std::function<void()> ready = std::move(ready_);
    ready_ = nullptr;
    if (ready) ready();
}

bool LocalAnalytics::Record(std::string_view kind, std::string_view name,
                            const nlohmann::json& fields) {
    if (!initialized_) {
        Log::Warning("LocalAnalytics: not started; event '" + std::string(name) + "' dropped");
        return false;
    }
    std::string time = Clock::UtcNow().ToIsoString();  // "yyyy-MM-dd HH:mm:ss"
    // Index 10 follows the ten date characters; with the Z added below, the result reads
    // "yyyy-MM-ddTHH:mm:ssZ".
    if (time.size() > 10 && time[10] == ' ') time[10] = 'T';
    pending_ += "{\"time\":\"";
    pending_ += time;
    pending_ += "Z\",\"session\":\"";
    pending_ += session_;
    pending_ += "\",\"kind\":";
    // Dumping through the library escapes quotes and line breaks, which keeps each event on a
    // single line.
    pending_ += nlohmann::json(kind).dump();
    pending_ += ",\"name\":";
    pending_ += nlohmann::json(name).dump();
    pending_ += ",\"fields\":";
    pending_ += fields.is_object() ? fields.dump() : std::string("{}");
    pending_ += "}\n";
    return true;
}

bool LocalAnalytics::Flush() {
    if (pending_.empty() || file_.empty()) return pending_.empty();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    // With a limit of 1048576, a file of 1048000 bytes and 600 waiting rotates; 576 waiting fits
    // exactly and does not. An empty file is never rotated, however large the block.
    if (!ec && size > 0 && size + pending_.size() > rotateBytes) Rotate();
    std::FILE* f = std::fopen(file_.string().c_str(), "ab");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fwrite(pending_.data(), 1, pending_.size(), f) == pending_.size();
        // The call stands left of && so that it runs even after a short write; buffered bytes may
        // fail only here or at the close.
        ok = std::fflush(f) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
    }
    if (ok) {
        pending_.clear();
        if (failing_) Log::Info("LocalAnalytics: writing to " + file_.string() + " again");
        failing_ = false;
        return true;
    }
    // A half-written block would leave a torn line in the middle of the file; cut back to the
    // last whole line, so what is kept for the next try starts a line of its own.
    if (f) {
        std::uintmax_t now = std::filesystem::file_size(file_, ec);
        if (!ec && now > size) {
            RepairTail();
        }
    }
    if (!failing_) Log::Error("LocalAnalytics: cannot write " + file_.string() + "; will retry");
    failing_ = true;
    // Cuts at a line end: with 262500 bytes waiting the search starts at 356, and a newline at 400
    // drops 401 bytes.
    if (pending_.size() > kMaxPending) {
        const std::size_t cut = pending_.find('\n', pending_.size() - kMaxPending);
        pending_.erase(0, cut == std::string::npos ? pending_.size() : cut + 1);
    }
    return false;
}

// If the rename fails, Flush goes on appending to the same file, past the limit.
void LocalAnalytics::Rotate() {
    std::error_code ec;
    const std::filesystem::path older = file_.parent_path() / kRotatedName;
    std::filesystem::rename(file_, older, ec);
    if (ec) Log::Warning("LocalAnalytics: cannot rotate " + file_.string() + ": " + ec.message());
}

void LocalAnalytics::RepairTail() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    if (all.empty() || all.back() == '\n') return;
    const std::size_t lastNewline = all.rfind('\n');
    // Keeps everything through the last newline: if that is at index 3, 4 bytes stay; with no
    // newline the file is emptied.
    const std::uintmax_t keep = lastNewline == std::string::npos ? 0 : lastNewline + 1;
    std::filesystem::resize_file(file_, keep, ec);
    if (ec)
        Log::Warning("LocalAnalytics: cannot cut the torn last line of " + file_.string() + ": " +
                     ec.message());
    else
        Log::Warning("LocalAnalytics: the last line of " + file_.string() +
                     " was cut short by an earlier run; it is skipped");
}

}  // namespace engine
