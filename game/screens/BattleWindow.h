#pragma once
// A window class with its template and no behaviour of its own; nothing opens it.
#include "game/ui/BaseWindowWrapper.h"

namespace game {

class BattleWindow : public BaseWindowWrapper<BattleWindow> {};

}  // namespace game
