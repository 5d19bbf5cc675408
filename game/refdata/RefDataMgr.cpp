/*
 * Loads the game's tables in two separate ways. InitBasic fills seven record maps directly, one
 * after another, before it returns. Init instead returns a routine that runs the registered
 * loading routines in sequence, one step at a time.
 */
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

namespace {

// Steps each loading routine in turn, passing its waits on, so the caller waits for all of them.
class InitRoutine : public engine::Routine {
public:
    explicit InitRoutine(std::vector<std::function<std::unique_ptr<engine::Routine>()>> makers)
        : engine::Routine("RefDataMgr.Init"), makers_(std::move(makers)) {}

    engine::Yield Step() override {
        if (!started_) {
            started_ = true;
            engine::Log::Info("RefDataMgr Init Start!!!");
        }
        // A routine that finishes lets the next one start within the same Step. Any other wait is
        // returned at once with `current_` kept, so the next Step resumes the same routine.
        for (;;) {
            if (!current_) {
                if (next_ == makers_.size()) break;
                current_ = makers_[next_++]();
                // A maker may return null; `next_` has already moved on, so it is simply passed
                // over.
                if (!current_) continue;
            }
            engine::Yield wait = current_->Step();
            if (wait.kind() != engine::Yield::Kind::Done) return wait;
            current_.reset();
        }
        engine::Log::Info("RefDataMgr Init End!!!");
        return engine::Yield::Done();
    }

private:
    std::vector<std::function<std::unique_ptr<engine::Routine>()>> makers_;
    std::unique_ptr<engine::Routine> current_;
    std::size_t next_ = 0;
    bool started_ = false;
};

}  // namespace

std::unique_ptr<engine::Routine> RefDataMgr::Init() {
    // The constructor takes the list by value, so makers added to `initRoutines` afterwards are
    // not run by this routine.
    return std::make_unique<InitRoutine>(initRoutines);
}

}  // namespace game
