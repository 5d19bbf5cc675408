/*
 * Runs the life of a pooled tip button, from Show through the timers in Update to Hide and
 * OnHidden. The hiding_ flag ties these together: once set, it stops the timers, taps and further
 * Hide calls until the next Show.
 */
#include "game/screens/InformationItem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/ObjectPool.h"
#include "game/core/Util.h"
#include "game/refdata/RefInformation.h"
#include "game/screens/InformationWindow.h"
#include "game/screens/MainWindow.h"

namespace game {

void InformationItem::Init(bool onLeft) {
    BaseMoveBtn::Init(onLeft);
    // The base Init runs on every call, but a reused button already has its click handler; adding
    // it again would make one tap act twice.
    if (hasInit) return;
    hasInit = true;
    imgIcon = Util::GetChildControl<engine::Image>(this, "Root/BtnTip/Image");
    btn = Util::GetChildControl<engine::Button>(this, "Root/BtnTip");
    anim = Util::GetChildControl<engine::Animator>(this, "Root/BtnTip/Image");
    if (btn) btn->onClick.Add(engine::MakeHandler(this, &InformationItem::OnBtnClick));
}

// Clears what the previous use left behind. SetData has to come first, because the icon is taken
// from refInformation here.
void InformationItem::Show() {
    hiding_ = false;
    BaseMoveBtn::Show();
    if (imgIcon && refInformation)
        imgIcon->SetSprite(ObjectPool::GetSprite("UI", refInformation->Icon));
    timer = 0;
    animTimer = 0;
    nodding_ = false;
    if (anim) anim->SetBool("Show", false);
}

void InformationItem::Update() {
    if (hiding_) return;
    const float dt = engine::Time::deltaTime();
    timer += dt;
    if (timer > ShowTime) {
        timer = 0;
        Hide(nullptr);
        return;
    }
    // animTimer restarts when a nod begins, so the nod ends once it passes 1.2 and the next begins
    // once it passes 20, counted from the last start.
    animTimer += dt;
    if (animTimer > AnimInterval) {
        animTimer = 0;
        nodding_ = true;
        if (anim) anim->SetBool("Show", true);
    } else if (nodding_ && animTimer > AnimLength) {
        nodding_ = false;
        if (anim) anim->SetBool("Show", false);
    }
}

void InformationItem::OnBtnClick() {
    // A tap on a button already on its way out opens nothing more.
    if (hiding_) return;
    if (InformationWindow* w = InformationWindow::Instance()) w->Open(refInformation);
    Hide(nullptr);
}

void InformationItem::Hide(std::function<void()> onComplete) {
    if (hiding_) return;
    hiding_ = true;
    hideAction_ = std::move(onComplete);
    BaseMoveBtn::Hide([this] { OnHidden(); });
}

void InformationItem::OnHidden() {
    ObjectPool::Instance()->Recycle(gameObject());
    if (MainWindow* main = MainWindow::Instance()) main->HideTipBtn(this);
    // The action is moved out and the member emptied before the call, so an action that shows or
    // hides this button again cannot have its new hideAction_ wiped afterwards.
    std::function<void()> action = std::move(hideAction_);
    hideAction_ = nullptr;
    if (action) action();
}

}  // namespace game
