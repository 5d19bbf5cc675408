#pragma once
// The base of each concrete window class X (class X : public BaseWindowWrapper<X>): X::Instance()
// is the one X window, made through WindowMgr (closed and inactive) on first read. Reading it
// does not open the window; hasOpen says whether it is showing.
#include "engine/core/Reset.h"
#include "game/core/TypeName.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"

namespace game {

template <class T>
class BaseWindowWrapper : public BaseWindow {
public:
    // nullptr only when the window's template is missing or carries no window.
    static T* Instance() {
        T*& inst = Slot();
        if (!inst) inst = dynamic_cast<T*>(WindowMgr::Instance()->GetWindow(ShortTypeName<T>()));
        return inst;
    }

    // A subclass overriding OnDestroy calls this first.
    void OnDestroy() override {
        BaseWindow::OnDestroy();
        if (Slot() == this) Slot() = nullptr;
    }

private:
    static T*& Slot() {
        static T* instance_ = nullptr;
        static engine::ResetHook hook([] { instance_ = nullptr; });
        return instance_;
    }
};

}  // namespace game
