/*
 * Puts one named window up over the main screen, with a single attempt per run. Step waits for
 * start-up, then for the main window, then for the last stretch of a run of set length, and from
 * the outcome sets either opened_ or failed_. Finish turns that into the run's result.
 */
#include "app/OpenWindowFlag.h"

#include <cstdio>
#include <utility>

#include "app/DialogPreviews.h"
#include "engine/assets/Resources.h"
#include "game/core/Launch.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"

namespace app {
namespace {

bool IsOpen(const std::string& name) {
    const auto& all = game::WindowMgr::Instance()->allList();
    auto it = all.find(name);
    // A name can be listed with a null window, so the pointer is tested before hasOpen.
    return it != all.end() && it->second && it->second->hasOpen;
}

}  // namespace

OpenWindowFlag::OpenWindowFlag(std::string name, long frames)
    : name_(std::move(name)), frames_(frames) {}

void OpenWindowFlag::Step(long frame) {
    if (name_.empty() || opened_ || failed_) return;
    if (!game::Launch::HasInstance() || !game::Launch::Instance()->IsInit()) return;
    if (!game::WindowMgr::HasInstance() || !IsOpen("MainWindow")) return;
    // With 600 frames the window waits for frame 510. With 60 the bound is -30, so it opens as
    // soon as the main window is up.
    if (frames_ > 0 && frame < frames_ - kShownFrames) return;
    OpenForLook(name_);
    if (IsOpen(name_)) {
        opened_ = true;
        std::printf("floorfall: opened %s after %ld frames\n", name_.c_str(), frame);
    } else {
        failed_ = true;
        std::fprintf(stderr, "floorfall: --open %s: the window did not open (see the log)\n",
                     name_.c_str());
    }
}

bool OpenWindowFlag::Finish() const {
    if (name_.empty() || opened_) return true;
    // A failed opening was already reported by Step; only a window that was never tried still
    // needs its message.
    if (!failed_)
        std::fprintf(stderr,
                     "floorfall: --open %s: the main screen never came up, so it did not "
                     "open\n",
                     name_.c_str());
    return false;
}

bool WindowExists(const std::string& name, std::string& error) {
    const std::string path = "ui/Win_" + name;
    if (engine::Resources::Resolve(path, engine::ResourceKind::Template)) return true;
    error = "--open " + name + ": no window of that name (no template " + path + ")";
    return false;
}

}  // namespace app
