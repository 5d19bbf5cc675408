/*
 * Fills the settings from a JSON asset, field by field, over the defaults already in the object.
 * Load finds the text and Parse checks it; a missing asset, a broken text or a bad value is logged
 * and leaves the defaults in place, so the caller gets usable settings in each case.
 */
#include "game/ads/SDKBundleSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace game {

bool SDKBundleSettings::Parse(std::string_view text, std::string_view source) {
    // The false turns exceptions off: malformed or empty text gives a discarded value, which is
    // not an object and so ends in the error branch below.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        engine::Log::Error(std::string(source) + ": not a JSON object; the SDK bundle keeps its " +
                           "default settings");
        return false;
    }
    struct TextField {
        const char* name;
        std::string* field;
    };
    // Maps each key to the member it fills. The pointers lead into this object, so the table is of
    // use during this call only.
    const TextField texts[] = {
        {"gameKeyAndroid", &gameKeyAndroid},   {"secretKeyAndroid", &secretKeyAndroid},
        {"gameKeyIOS", &gameKeyIOS},           {"secretKeyIOS", &secretKeyIOS},
        {"facebookAppId", &facebookAppId},     {"adAppIdAndroid", &adAppIdAndroid},
        {"adAppIdIOS", &adAppIdIOS},           {"rewardUnitIdAndroid", &rewardUnitIdAndroid},
        {"rewardUnitIdIOS", &rewardUnitIdIOS}, {"interUnitIdAndroid", &interUnitIdAndroid},
        {"interUnitIdIOS", &interUnitIdIOS},   {"bannerUnitIdAndroid", &bannerUnitIdAndroid},
        {"bannerUnitIdIOS", &bannerUnitIdIOS}, {"editorAdvertisingId", &editorAdvertisingId},
    };
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        auto bad = [&](const char* what) {
            engine::Log::Warning(std::string(source) + ": '" + key + "' " + what +
                                 "; keeping the default");
        };
        if (key == "enableFPS" || key == "adsEnabled") {
            if (!v.is_boolean()) {
                bad("must be true or false");
                continue;
            }
            (key == "enableFPS" ? enableFPS : adsEnabled) = v.get<bool>();
        } else if (key == "interstitialIntervalTime") {
            // The type is tested first because get<double> throws on a value that is not a number.
            // Both ends are allowed: 0 and 86400 pass, -1 and 86401 keep the default.
            if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
                v.get<double>() > 86400) {
                bad("must be a number of seconds from 0 to 86400");
                continue;
            }
            interstitialIntervalTime = v.get<float>();
        } else {
            const TextField* f = nullptr;
            for (const TextField& t : texts)
                if (key == t.name) f = &t;
            if (!f) {
                bad("is not a setting of the SDK bundle");
            } else if (!v.is_string()) {
                bad("must be a text");
            } else {
                *f->field = v.get<std::string>();
            }
        }
    }
    // True means the text was a JSON object, even if some of its entries were rejected with a
    // warning.
    return true;
}

SDKBundleSettings SDKBundleSettings::Load() {
    SDKBundleSettings s;
    if (std::optional<std::string> text = engine::Resources::LoadText(kResourcePath))
        s.Parse(*text, kResourcePath);
    else
        engine::Log::Warning(std::string("SDKBundle: no settings asset ") + kResourcePath +
                             "; using the defaults");
    return s;
}

}  // namespace game
