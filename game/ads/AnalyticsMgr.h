#pragma once
// The SDK bundle's analytics manager: it turns the game's reports into events of the analytics
// service, and keeps every event made before the service is ready in a queue that goes out, in
// order, the moment it is.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/Singleton.h"

namespace game {

class AnalyticsMgr : public Singleton<AnalyticsMgr> {
public:
    // Starts the service with the bundle's keys. Once is enough; later calls do nothing.
    void Init();
    bool IsReady() const { return ready; }

    void NewDesignEvent(const std::string& eventName);
    // action: "request", "loaded", "show", "closed", "rewardReceived", "failedShow", "clicked";
    // adType: "interstitial", "rewarded", "banner".
    void NewAdEvent(const char* action, const char* adType, const std::string& placement,
                    const char* network);
    // status: "start", "complete" or "fail". `score` and `fields` may be nullptr.
    void NewProgressionEvent(const char* status, const std::string& level, const long long* score,
                             const nlohmann::json* fields);
    void NewFirstLaunchEvent(const std::string& user);

    // Events waiting for the service.
    std::size_t QueuedCount() const { return queue.size(); }

private:
    struct Queued {
        std::string kind;
        std::string name;
        nlohmann::json fields;
    };
    void Send(const char* kind, const std::string& name, nlohmann::json fields);
    void OnServiceReady();

    bool started = false;
    bool ready = false;
    std::vector<Queued> queue;
};

}  // namespace game
