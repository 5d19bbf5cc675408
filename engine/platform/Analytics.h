#pragma once
// The analytics service the game reports to: named events of a few kinds ("design", "ad",
// "progression", "first_launch"), each with a JSON object of fields. A service is started with
// the game's keys and says when it is ready; it refuses events before that, so whoever records
// keeps them until then. Floorfall ships with the local service (LocalAnalytics); another
// service is installed in its place without the game changing.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // `ready` runs on the main thread, from the frame loop, once events can be recorded.
    virtual void Initialize(const std::string& gameKey, const std::string& secretKey,
                            std::function<void()> ready) = 0;
    virtual bool IsInitialized() const = 0;
    // False (and nothing kept) before the service is ready.
    virtual bool Record(std::string_view kind, std::string_view name,
                        const nlohmann::json& fields) = 0;

    // The service in use: the installed one, else the local one.
    static AnalyticsService& Current();
    // nullptr goes back to the local service. The caller keeps ownership.
    static void Install(AnalyticsService* service);
};

}  // namespace engine
