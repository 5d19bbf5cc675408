#pragma once
// The base of every window: a scene object made once from its template and kept, opened and
// closed by WindowMgr with the animations its WindowInfo asks for (on unscaled time, so a paused
// game still gets its dialogs), with an optional dimming mask below it and an optional invisible
// button behind its content that closes it. Concrete windows derive from BaseWindowWrapper<T>
// and fill in the hooks below; game code opens and closes them only through WindowMgr and
// CloseWindow().
#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

namespace game {

class WindowInfo;

class BaseWindow : public engine::Component {
public:
    // The invisible close button made by AddClose, and the mask made by AddMask.
    engine::GameObject* emptyClose = nullptr;
    engine::GameObject* mask = nullptr;
    // True from the start of an open until the start of a close.
    bool hasOpen = false;
    // The last open or close animation started.
    engine::Tween tweener;
    // Fades the whole window; found on the window's object, or added there.
    engine::CanvasGroup* canvasGroup = nullptr;

    // The window's WindowInfo, looked up once. A template without one gets the defaults.
    WindowInfo* windowInfo();
    // The name WindowMgr knows the window by: the short name of its class.
    std::string WindowName() const;

    // Looks up child controls and attaches button handlers; once, at creation.
    virtual void InitCtrl() {}
    virtual void DestroyUI() {}
    // Refreshes the contents before the window shows; at every open.
    virtual void OnPreOpen() {}
    // The open animation has finished (at once without one).
    virtual void OnOpen() {}
    // At the start of every close.
    virtual void OnPreClose() {}
    // The close animation has finished: hides the mask and the window. Overrides call this first.
    virtual void OnClose();
    // Subscribes to the bus at every open; ClearMsg undoes it at every close.
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    // Just before OnOpen when there is an animation, just after it when there is none.
    virtual void InitBtn() {}
    // Asks WindowMgr to close this window.
    virtual void CloseWindow();
    // A window opened above this one: hides it and its mask.
    virtual void OnCover();
    // The window above closed: shows it and its mask again.
    virtual void OnRecover();

    // The window framework's own steps.
    void DoOpen();
    // `anim`: play the close animation, or close at once.
    void DoClose(bool anim);
    void ResetWindow();
    void PlayOpenAnim();
    void PlayCloseAnim();
    void AddMask();
    void AddClose();

    void Awake() override;
    void OnDestroy() override;

private:
    // The creation step, run once: at Awake, or at the first open if the template's root was
    // stored inactive and has never woken.
    void Create();
    void OnWorldComponentDestroyed(engine::Component* c);
    void KillTweens();
    engine::CanvasGroup* EnsureGroup();

    WindowInfo* m_windowInfo = nullptr;
    // The fade that goes with a ScaleAndAlpha scale tween. It is killed with `tweener`: left
    // running, an open's fade and the next close's fade would both drive the alpha.
    engine::Tween fader_;
    bool created_ = false;
    bool watching_ = false;
};

}  // namespace game
