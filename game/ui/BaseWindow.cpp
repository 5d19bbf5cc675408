/*
 * Takes a window through one creation, any number of openings and closings, and its destruction.
 * DoOpen resets the window, lets the subclass prepare, registers messages, activates the object,
 * starts the animation and adds the mask; OnOpen follows when the animation ends. DoClose clears
 * messages first and reaches OnClose, which hides window and mask, after the closing animation or
 * at once. The hasOpen flag makes a repeated call of either do nothing, and WindowInfo supplies
 * positions, duration and animation types.
 */
#include "game/ui/BaseWindow.h"

#include "engine/anim/Ease.h"
#include "engine/anim/TweenShortcuts.h"
#include "engine/anim/UiTweens.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Template.h"
#include "engine/core/Handler.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/TypeName.h"
#include "game/ui/WindowInfo.h"
#include "game/ui/WindowMgr.h"

namespace game {
namespace {

// Setting a layer affects one object only, so the whole subtree is walked to bring an instantiated
// template onto the window's layer.
void SetLayerRecursively(engine::GameObject* go, int layer) {
    go->layer = layer;
    for (int i = 0; i < go->childCount(); ++i)
        SetLayerRecursively(go->child(i), layer);
}

}  // namespace

WindowInfo* BaseWindow::windowInfo() {
    if (!m_windowInfo) m_windowInfo = GetComponent<WindowInfo>();
    if (!m_windowInfo && gameObject()) {
        // Every step of opening and closing reads it; the defaults are a plain window.
        engine::Log::Warning("WindowInfo missing on " + WindowName() + ", using the defaults");
        m_windowInfo = gameObject()->AddComponent<WindowInfo>();
    }
    return m_windowInfo;
}

// The dynamic type is taken, so a subclass gets its own name without overriding this. CloseWindow
// passes that name to the manager.
std::string BaseWindow::WindowName() const {
    return ShortTypeName(typeid(*this));
}

void BaseWindow::Awake() {
    Create();
}

// Called from both Awake and DoOpen, so the controls exist before OnPreOpen whichever comes first.
// The flag is set before the work, so a nested call returns at once.
void BaseWindow::Create() {
    if (created_) return;
    created_ = true;
    // The mask hangs beside the window, not below it, so the window must hear when it goes.
    engine::World::Instance().componentDestroyed.Add(
        engine::MakeHandler(this, &BaseWindow::OnWorldComponentDestroyed));
    watching_ = true;
    AddClose();
    InitCtrl();
    EnsureGroup();
}

// The event reports components while mask and emptyClose are objects, so their transforms stand in
// for them. Clearing the pointers here lets later null checks tell that the object is gone.
void BaseWindow::OnWorldComponentDestroyed(engine::Component* c) {
    if (mask && c == mask->transform()) mask = nullptr;
    if (emptyClose && c == emptyClose->transform()) emptyClose = nullptr;
    if (c == canvasGroup) canvasGroup = nullptr;
    if (c == m_windowInfo) m_windowInfo = nullptr;
}

void BaseWindow::OnDestroy() {
    DestroyUI();
    // The completion callbacks capture this window, so its tweens must not outlive it.
    KillTweens();
    if (watching_) {
        engine::World::Instance().componentDestroyed.Remove(
            engine::MakeHandler(this, &BaseWindow::OnWorldComponentDestroyed));
        watching_ = false;
    }
    // The mask is not under the window, so it would outlive it.
    if (mask) engine::World::Instance().Destroy(mask);
    mask = nullptr;
    if (WindowMgr::HasInstance()) WindowMgr::Instance()->Forget(this);
}

void BaseWindow::CloseWindow() {
    WindowMgr::Instance()->CloseWindow(WindowName());
}

void BaseWindow::OnClose() {
    if (mask) mask->SetActive(false);
    gameObject()->SetActive(false);
}

// Hides without closing: hasOpen stays true and the messages stay registered, so OnRecover only
// has to show the window and mask again.
void BaseWindow::OnCover() {
    gameObject()->SetActive(false);
    if (mask) mask->SetActive(false);
}

void BaseWindow::OnRecover() {
    gameObject()->SetActive(true);
    if (mask) mask->SetActive(true);
}

void BaseWindow::DoOpen() {
    if (hasOpen) return;
    Create();
    hasOpen = true;
    ResetWindow();
    // Runs before activation, so a subclass can fill its contents before they become visible.
    OnPreOpen();
    InitMsg();
    gameObject()->SetActive(true);
    PlayOpenAnim();
    AddMask();
}

void BaseWindow::DoClose(bool anim) {
    if (!hasOpen) return;
    // Cleared before the hooks and the animation, so the window already counts as closed while it
    // is still moving out.
    hasOpen = false;
    ClearMsg();
    OnPreClose();
    if (anim)
        PlayCloseAnim();
    else
        OnClose();
}

// Undoes what a closing animation leaves behind, such as a scale or alpha of 0 or the position
// defaultPos. The opening animation may be of another type and would not restore these itself.
void BaseWindow::ResetWindow() {
    transform()->SetLocalPosition(windowInfo()->openPos);
    transform()->SetLocalScale(engine::Vector3::one());
    EnsureGroup()->alpha = 1;
}

engine::CanvasGroup* BaseWindow::EnsureGroup() {
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
    return canvasGroup;
}

void BaseWindow::KillTweens() {
    tweener.Kill();
    fader_.Kill();
}

void BaseWindow::PlayOpenAnim() {
    KillTweens();
    // Emptied so that the IsActive check below tells whether this call started an animation.
    tweener = engine::Tween();
    WindowInfo* info = windowInfo();
    float time = info->animTime;
    engine::Transform* t = transform();
    switch (info->animType) {
        case OpenAnimType::None:
            // Here OnOpen runs before InitBtn, while an animated opening calls InitBtn first, so
            // OnOpen must not count on that order.
            OnOpen();
            break;
        case OpenAnimType::Position:
            // ResetWindow has just put the window at openPos, so it is moved back to the starting
            // point first.
            t->SetLocalPosition(info->defaultPos);
            tweener = engine::DOLocalMove(t, info->openPos, time)
                          .SetEase(engine::Ease::Linear)
                          .SetUpdate(true);
            break;
        case OpenAnimType::Scale:
            t->SetLocalScale(engine::Vector3::zero());
            tweener = engine::DOScale(t, 1.0f, time).SetEase(engine::Ease::Linear).SetUpdate(true);
            break;
        case OpenAnimType::Alpha:
            EnsureGroup()->alpha = 0;
            tweener = engine::DOFade(EnsureGroup(), 1, time)
                          .SetEase(engine::Ease::Linear)
                          .SetUpdate(true);
            break;
        case OpenAnimType::ScaleAndAlpha:
            EnsureGroup()->alpha = 0;
            t->SetLocalScale(engine::Vector3::zero());
            tweener = engine::DOScale(t, 1.0f, time).SetEase(engine::Ease::Linear).SetUpdate(true);
            // Only tweener carries the completion callback; the fade gets the same duration so
            // that both end together.
            fader_ = engine::DOFade(EnsureGroup(), 1, time).SetUpdate(true);
            break;
        case OpenAnimType::Custom:
            OnOpen();
            engine::Log::Error("未实现");
            break;
    }
    if (tweener.IsActive())
        tweener.OnComplete([this] {
            InitBtn();
            OnOpen();
        });
    else
        InitBtn();
}

void BaseWindow::PlayCloseAnim() {
    KillTweens();
    tweener = engine::Tween();
    WindowInfo* info = windowInfo();
    float time = info->animTime;
    engine::Transform* t = transform();
    switch (info->closeAnimType) {
        case OpenAnimType::None:
            OnClose();
            break;
        case OpenAnimType::Position:
            // The slide starts from openPos wherever the window is now, whereas the scale and fade
            // cases start from the current value and so continue from a half-finished opening.
            t->SetLocalPosition(info->openPos);
            tweener = engine::DOLocalMove(t, info->defaultPos, time).SetUpdate(true);
            break;
        case OpenAnimType::Scale:
            tweener = engine::DOScale(t, 0.0f, time).SetUpdate(true);
            break;
        case OpenAnimType::Alpha:
            tweener = engine::DOFade(EnsureGroup(), 0, time).SetUpdate(true);
            break;
        case OpenAnimType::ScaleAndAlpha:
            tweener = engine::DOScale(t, 0.0f, time).SetUpdate(true);
            fader_ = engine::DOFade(EnsureGroup(), 0, time).SetUpdate(true);
            break;
        case OpenAnimType::Custom:
            OnClose();
            engine::Log::Error("未实现");
            break;
    }
    // With type None OnClose has already run and tweener is empty, so it is not called a second
    // time.
    if (tweener.IsActive()) tweener.OnComplete([this] { OnClose(); });
}

void BaseWindow::AddMask() {
    if (!windowInfo()->mask) return;
    engine::Transform* parent = transform()->parent();
    // The mask is made at the first opening that wants one and kept; closing only hides it, so
    // later openings use it again.
    if (!mask) {
        const engine::Template* tpl = LocalAssetMgr::Instance()->Load_UIPrefab("WindowMask");
        if (!tpl) return;  // the loader said which
        mask = engine::Prefabs::Instantiate(*tpl, parent);
        SetLayerRecursively(mask, gameObject()->layer);
        mask->name = "Mask";
    } else if (mask->transform()->parent() != parent) {
        // The window moved to another canvas since; its mask goes with it.
        mask->transform()->SetParent(parent, false);
    }
    int i = transform()->GetSiblingIndex();
    mask->transform()->SetSiblingIndex(i);
    transform()->SetSiblingIndex(i + 1);
    mask->SetActive(true);
}

void BaseWindow::AddClose() {
    if (!windowInfo()->closeOnEmpty || emptyClose) return;
    const engine::Template* tpl = LocalAssetMgr::Instance()->Load_UIPrefab("WindowClose");
    if (!tpl) return;
    emptyClose = engine::Prefabs::Instantiate(*tpl, transform());
    SetLayerRecursively(emptyClose, gameObject()->layer);
    emptyClose->name = "EmptyClose";
    // As the first child it lies behind the window's other contents and gets the taps they leave.
    emptyClose->transform()->SetAsFirstSibling();
    auto* button = emptyClose->GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("WindowClose has no Button; " + WindowName() +
                           " cannot be closed by a tap beside it");
        return;
    }
    // Drops handlers the template may have brought, leaving closing as the button's one action.
    button->onClick.Clear();
    button->onClick.Add(engine::MakeHandler(this, &BaseWindow::CloseWindow));
}

}  // namespace game
