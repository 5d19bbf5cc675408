#pragma once
// What the player sees from the first frame until the saved game is ready: the game's name and
// a chasing ring of dots. It has no behaviour of its own; start-up opens it and the economy
// closes it when the main screen opens.
#include "game/ui/BaseWindowWrapper.h"

namespace game {

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {};

}  // namespace game
