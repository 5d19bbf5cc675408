#pragma once
// The game booted with its SDK bundle on the local ad network, driven from the test: instant
// loads, a 2 s video that waits for the close button, and an analytics service that only
// remembers what it was told (design events by name, the rest as "kind name").
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/LocalAdNetwork.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdsHandler.h"
#include "tests/support/GameFixture.h"

namespace ads_test {

class RecordingAnalytics : public engine::AnalyticsService {
public:
    void Initialize(const std::string&, const std::string&, std::function<void()> ready) override {
        initialized = true;
        if (ready) ready();
    }
    bool IsInitialized() const override { return initialized; }
    bool Record(std::string_view kind, std::string_view name, const nlohmann::json& f) override {
        events.push_back(kind == "design" ? std::string(name)
                                          : std::string(kind) + " " + std::string(name));
        fields.push_back(f);
        return true;
    }
    int Count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
    bool initialized = false;
    std::vector<std::string> events;
    std::vector<nlohmann::json> fields;
};

class AdsTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::AnalyticsService::Install(&analytics);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        GameFixture::TearDown();
        engine::AnalyticsService::Install(nullptr);
    }

    // Boots and waits until both full-screen ads are loaded.
    void BootWithAds(engine::AdFillMode mode = engine::AdFillMode::Always) {
        Boot();
        Tune(mode);
        Seconds(0.5f);
        if (mode == engine::AdFillMode::Always) {
            ASSERT_TRUE(Ads()->IsRewardADReady());
            ASSERT_TRUE(Ads()->IsInterstitialADReady());
        }
    }
    static void Tune(engine::AdFillMode mode) {
        engine::LocalAdSettings& s = Net().settings();
        s.mode = mode;
        s.loadDelay = 0;
        s.videoSeconds = 2;
        s.interstitialCloseDelay = 1;
        s.closesItself = false;
    }

    static game::AdManager* Ads() { return game::AdManager::Instance(); }
    static game::AdsHandler* Handler() { return game::AdsHandler::Instance(); }
    static engine::LocalAdNetwork& Net() { return engine::LocalAdNetwork::Instance(); }

    // Shows a video for `placement` whose done action counts into `paid`, watches it to the end
    // and closes it.
    void WatchVideo(const std::string& placement, int* paid) {
        ASSERT_TRUE(Ads()->IsRewardADReady());
        Ads()->ShowRewardAD(placement, [paid] { ++*paid; });
        Seconds(2.1f);
        Net().PressClose();
        Seconds(0.3f);
    }

    RecordingAnalytics analytics;
};

}  // namespace ads_test
