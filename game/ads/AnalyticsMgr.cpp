/*
 * Packs each report as a kind, a name and JSON fields and passes it through Send, the one place
 * that decides between the queue and the service. Init starts the service, whose callback sets
 * ready and empties the queue. Reports may therefore be made before Init.
 */
#include "game/ads/AnalyticsMgr.h"

#include "engine/platform/Analytics.h"
#include "game/ads/SDKBundle.h"

namespace game {

void AnalyticsMgr::Init() {
    if (started) return;
    started = true;
    engine::AnalyticsService::Current().Initialize(
        SDKBundle::GetGameKey(), SDKBundle::GetSecretKey(),
        [] { AnalyticsMgr::Instance()->OnServiceReady(); });
}

void AnalyticsMgr::OnServiceReady() {
    ready = true;
    // Swapped out first: an event raised while the queue is sent goes straight to the service,
    // after the queued ones.
    std::vector<Queued> waiting;
    waiting.swap(queue);
    engine::AnalyticsService& service = engine::AnalyticsService::Current();
    for (const Queued& q : waiting)
        service.Record(q.kind, q.name, q.fields);
}

void AnalyticsMgr::Send(const char* kind, const std::string& name, nlohmann::json fields) {
    if (!ready) {
        // Kind is stored as a std::string, so the caller's pointer need not outlive this call.
        queue.push_back({kind, name, std::move(fields)});
        return;
    }
    engine::AnalyticsService::Current().Record(kind, name, fields);
}

void AnalyticsMgr::NewDesignEvent(const std::string& eventName) {
    Send("design", eventName, nlohmann::json::object());
}

void AnalyticsMgr::NewAdEvent(const char* action, const char* adType, const std::string& placement,
                              const char* network) {
    Send("ad", placement, {{"action", action}, {"adType", adType}, {"network", network}});
}

void AnalyticsMgr::NewProgressionEvent(const char* status, const std::string& level,
                                       const long long* score, const nlohmann::json* fields) {
    nlohmann::json f = nlohmann::json::object();
    if (fields && fields->is_object()) f = *fields;
    // Written after the caller's fields, so a "status" among them is replaced, and so is a "score"
    // when one is passed. Fields that are null or not an object are ignored.
    f["status"] = status;
    if (score) f["score"] = *score;
    Send("progression", level, std::move(f));
}

void AnalyticsMgr::NewFirstLaunchEvent(const std::string& user) {
    Send("first_launch", "first_launch", {{"user", user}});
}

}  // namespace game
