/*
 * Looks up the two buttons by path and gives each one found its handler; both handlers close the
 * window.
 */
#include "game/screens/RateWindow.h"

#include "engine/ui/Button.h"
#include "game/core/Util.h"
#include "game/economy/RateMgr.h"

namespace game {

void RateWindow::InitCtrl() {
    btnYes = Util::GetChildControl<engine::Button>(this, "Root/BG/btnYes");
    btnNo = Util::GetChildControl<engine::Button>(this, "Root/BG/btnNo");
    if (btnYes) btnYes->onClick.Add(engine::MakeHandler(this, &RateWindow::OnYes));
    if (btnNo) btnNo->onClick.Add(engine::MakeHandler(this, &RateWindow::OnNo));
}

void RateWindow::OnYes() {
    // The prompt is closed before the rating call is made. With no manager, yes ends up doing the
    // same as no.
    CloseWindow();
    if (RateMgr* rate = RateMgr::Instance()) rate->Rate();
}

void RateWindow::OnNo() {
    CloseWindow();
}

}  // namespace game
