#include "game/refdata/RefDataMgr.h"

#include <functional>
#include <vector>

#include "game/refdata/RefBuilding.h"
#include "game/refdata/RefCorpse.h"
#include "game/refdata/RefInformation.h"
#include "game/refdata/RefLanguage.h"
#include "game/refdata/RefTask.h"
#include "game/refdata/RefUnits.h"
#include "game/refdata/RefUpgradeData.h"

namespace game {

void RefDataMgr::InitBasic() {
    LoadGeneric(RefUnits::cacheMap());
    LoadGeneric(RefLanguage::cacheMap());
    LoadGeneric(RefBuilding::cacheMap());
    LoadGeneric(RefCorpse::cacheMap());
    LoadGeneric(RefUpgradeData::cacheMap());
    LoadGeneric(RefTask::cacheMap());
    LoadGeneric(RefInformation::cacheMap());
}

void RefDataMgr::Init() {
    engine::Log::Info("RefDataMgr Init Start!!!");
    static const std::vector<std::function<void()>> steps;
    for (const auto& step : steps)
        step();
    engine::Log::Info("RefDataMgr Init End!!!");
}

}  // namespace game
