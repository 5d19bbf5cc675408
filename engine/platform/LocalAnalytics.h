#pragma once
// The analytics service Floorfall ships with: every event becomes one JSON object on a line of
// "analytics.jsonl" in the save folder, {"time", "session", "kind", "name", "fields"}, with the
// time in UTC and the session a new GUID each start.
//
// Lines recorded during a frame are appended when the frame commits (with the preference store),
// each write whole lines only. A run that dies in the middle of a write can leave a torn last
// line: the next start cuts exactly that line off and keeps the rest. When the file would pass
// kRotateBytes it becomes "analytics.1.jsonl" (replacing an older one) and a new file begins.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/Analytics.h"

namespace engine {

class LocalAnalytics : public AnalyticsService {
public:
    // 1 MiB: some thousands of events, weeks of play, and a file any tool opens at once.
    static constexpr std::uintmax_t kRotateBytes = 1u << 20;
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kRotatedName = "analytics.1.jsonl";

    static LocalAnalytics& Instance();

    // Opens the record in the save folder (repairing a torn last line) and becomes ready after
    // startDelay seconds of unscaled time, from the frame loop.
    void Initialize(const std::string& gameKey, const std::string& secretKey,
                    std::function<void()> ready) override;
    bool IsInitialized() const override { return initialized_; }
    bool Record(std::string_view kind, std::string_view name,
                const nlohmann::json& fields) override;

    // How long the start takes (a test can make the service slow to start); 0 by default.
    float startDelay = 0;
    // Where rotation starts; a test may lower it.
    std::uintmax_t rotateBytes = kRotateBytes;

    const std::string& session() const { return session_; }
    std::filesystem::path file() const { return file_; }
    // Appends what was recorded since the last flush; the Commit stage calls it every frame.
    // True when nothing is left waiting.
    bool Flush();
    void Step(float unscaledDt);

private:
    LocalAnalytics();
    void Reset();
    void RepairTail();
    void Rotate();

    bool initializing_ = false;
    bool initialized_ = false;
    float startLeft_ = 0;
    std::function<void()> ready_;
    std::filesystem::path file_;
    std::string session_;
    std::string pending_;
    bool failing_ = false;
};

}  // namespace engine
