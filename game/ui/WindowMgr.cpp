#include "game/ui/WindowMgr.h"

#include <algorithm>

#include "engine/assets/Prefabs.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/UtilityText.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowInfo.h"

namespace game {
namespace {

template <class T>
void EraseFirst(std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

}  // namespace

void WindowMgr::OpenWindow(const std::string& name) {
    BaseWindow* win = GetWindow(name);
    if (!win) {
        engine::Log::Error("open window fail window is null " + name);
        return;
    }
    if (win->hasOpen) return;
    if (!OpenWindowList_.empty()) {
        BaseWindow* top = OpenWindowList_.back();
        if (!top->windowInfo()->IsMainWindow && top->hasOpen) top->OnCover();
    }
    openList_.push_back(name);
    win->transform()->SetAsLastSibling();
    win->DoOpen();
    OpenWindowList_.push_back(win);
}

void WindowMgr::CloseWindow(const std::string& name) {
    BaseWindow* win = GetWindow(name);
    if (!win) {
        // "open" on a close is the message the game has always logged here; kept word for word,
        // as log readers and tests search for it.
        engine::Log::Error("open window fail window is null " + name);
        return;
    }
    if (!win->hasOpen) return;
    EraseFirst(openList_, name);
    EraseFirst(OpenWindowList_, win);
    if (!OpenWindowList_.empty()) {
        BaseWindow* top = OpenWindowList_.back();
        if (!top->windowInfo()->IsMainWindow && top->hasOpen) top->OnRecover();
    }
    win->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
    // Closing changes the list.
    std::vector<std::string> names = openList_;
    for (const std::string& name : names) {
        auto it = allList_.find(name);
        if (it == allList_.end() || !it->second) continue;
        BaseWindow* win = it->second;
        if (win->windowInfo()->group != group) continue;
        win->CloseWindow();
        // A window whose CloseWindow did not close it must not stay listed as open.
        if (std::find(OpenWindowList_.begin(), OpenWindowList_.end(), win) !=
            OpenWindowList_.end()) {
            EraseFirst(OpenWindowList_, win);
            EraseFirst(openList_, name);
        }
    }
}

BaseWindow* WindowMgr::GetWindow(const std::string& name) {
    auto it = allList_.find(name);
    if (it != allList_.end()) return it->second;
    BaseWindow* win = InstantiateWin(name);
    allList_[name] = win;
    return win;
}

bool WindowMgr::IsOnMainWindow() const {
    for (BaseWindow* win : OpenWindowList_)
        if (win->windowInfo()->group >= 0) return false;
    return true;
}

void WindowMgr::Forget(BaseWindow* win) {
    for (auto it = allList_.begin(); it != allList_.end();)
        it = it->second == win ? allList_.erase(it) : std::next(it);
    for (size_t i = OpenWindowList_.size(); i-- > 0;)
        if (OpenWindowList_[i] == win) OpenWindowList_.erase(OpenWindowList_.begin() + i);
    // Names of windows no longer known leave the open list with them.
    std::erase_if(openList_, [this](const std::string& n) {
        auto it = allList_.find(n);
        return it == allList_.end() || !it->second;
    });
}

BaseWindow* WindowMgr::InstantiateWin(const std::string& name) {
    const engine::Template* tpl = LocalAssetMgr::Instance()->Load_UI(name);
    if (!tpl) {
        engine::Log::Error(Utility::Text::Format("无法获得窗口{0}资源！", name));
        return nullptr;
    }
    // The template's root is stored active, so the window's creation step runs here.
    engine::GameObject* go = engine::Prefabs::Instantiate(*tpl);
    go->name = "Win_" + name;
    go->SetActive(false);
    BaseWindow* win = go->GetComponent<BaseWindow>();
    if (!win) {
        engine::Log::Error("预制上没有挂对应的脚本:" + name);
        // Nothing can open it; leaving it would keep a stray object for the run.
        engine::World::Instance().Destroy(go);
        return nullptr;
    }
    WinSetParent(win);
    return win;
}

void WindowMgr::WinSetParent(BaseWindow* win) {
    UIRootTwoD* root = UIRootTwoD::Instance();
    if (!root) {
        engine::Log::Error("No UI root: window " + win->WindowName() +
                           " stays outside the canvases");
        return;
    }
    root->SortWindow(win->transform(), win->windowInfo()->windowType);
}

}  // namespace game
