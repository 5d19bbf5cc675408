#include "engine/platform/AdNetwork.h"

#include "engine/platform/LocalAdNetwork.h"

namespace engine {
namespace {

// Which network is installed is code wiring, not run state: it outlives a runtime reset.
AdNetwork*& Installed() {
    static AdNetwork* installed = nullptr;
    return installed;
}

}  // namespace

AdNetwork& AdNetwork::Current() {
    AdNetwork* n = Installed();
    return n ? *n : LocalAdNetwork::Instance();
}

void AdNetwork::Install(AdNetwork* network) {
    Installed() = network;
}

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Banner:
            return "banner";
    }
    return "unknown";
}

}  // namespace engine
