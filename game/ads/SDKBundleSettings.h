#pragma once
// The SDK bundle's settings asset (resource "SDKBundle/Settings", a JSON object): the analytics
// keys, whether ads are on, the interstitial interval and the ad unit identifiers, each for
// Android and for iOS.
#include <string>
#include <string_view>

namespace game {

struct SDKBundleSettings {
    static constexpr const char* kResourcePath = "SDKBundle/Settings";

    bool enableFPS = false;
    std::string gameKeyAndroid, secretKeyAndroid, gameKeyIOS, secretKeyIOS;
    std::string facebookAppId;
    bool adsEnabled = true;
    float interstitialIntervalTime = 60.0f;
    std::string adAppIdAndroid, adAppIdIOS;
    std::string rewardUnitIdAndroid = "local-rewarded", rewardUnitIdIOS = "local-rewarded";
    std::string interUnitIdAndroid = "local-interstitial", interUnitIdIOS = "local-interstitial";
    std::string bannerUnitIdAndroid = "local-banner", bannerUnitIdIOS = "local-banner";
    std::string editorAdvertisingId;

    // Fills the fields the text names; a text that is not a JSON object, and each entry of the
    // wrong type or unknown name, is logged and leaves the defaults. Returns false when the text
    // was no object at all.
    bool Parse(std::string_view text, std::string_view source);
    // Loads the resource; a missing one is logged and leaves the defaults.
    static SDKBundleSettings Load();
};

}  // namespace game
