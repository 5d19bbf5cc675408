/*
 * Wires the next button so that a tap closes this window first and then opens the main window by
 * its name.
 */
#include "game/screens/GameOverWindow.h"

#include "engine/ui/Button.h"
#include "game/core/Util.h"
#include "game/ui/WindowMgr.h"

namespace game {

void GameOverWindow::InitCtrl() {
    btnNext = Util::GetChildControl<engine::Button>(this, "Root/btnNext");
    if (btnNext) btnNext->onClick.Add(engine::MakeHandler(this, &GameOverWindow::OnNext));
}

void GameOverWindow::OnNext() {
    CloseWindow();
    WindowMgr::Instance()->OpenWindow("MainWindow");
}

}  // namespace game
