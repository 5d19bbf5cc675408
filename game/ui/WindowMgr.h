#pragma once
// Makes every window from its template on first use and keeps it for the run, opens and closes
// windows by name, remembers the order they were opened in (the last is on top), hides the
// window below a newly opened one and shows it again when that one closes, and closes all open
// windows of a group at once. A window's name is the short name of its class; its template is
// the resource "ui/Win_" + name.
#include <map>
#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "game/core/TypeName.h"

namespace game {

class BaseWindow;

class WindowMgr : public Singleton<WindowMgr> {
public:
    void Init() {}
    void Clear() {}

    template <class T>
    void OpenWindow() {
        OpenWindow(ShortTypeName<T>());
    }
    void OpenWindow(const std::string& name);
    template <class T>
    void CloseWindow() {
        CloseWindow(ShortTypeName<T>());
    }
    void CloseWindow(const std::string& name);
    // Closes every open window whose WindowInfo has this group, oldest first.
    void CloseGroupWindow(int group);
    // The window by name, made (closed and inactive) if it does not exist yet; nullptr when it
    // cannot be made, and then it is not tried again.
    BaseWindow* GetWindow(const std::string& name);
    // True when no open window has a group of 0 or more.
    bool IsOnMainWindow() const;

    // Every window made so far, by name (nullptr for one that could not be made).
    const std::map<std::string, BaseWindow*>& allList() const { return allList_; }
    // The open windows' names and the windows, in the order they were opened.
    const std::vector<std::string>& openList() const { return openList_; }
    const std::vector<BaseWindow*>& OpenWindowList() const { return OpenWindowList_; }

    // A window going away is forgotten, so that it can be made again rather than reached
    // through a dead pointer.
    void Forget(BaseWindow* win);

private:
    BaseWindow* InstantiateWin(const std::string& name);
    void WinSetParent(BaseWindow* win);

    std::map<std::string, BaseWindow*> allList_;
    std::vector<std::string> openList_;
    std::vector<BaseWindow*> OpenWindowList_;
};

}  // namespace game
