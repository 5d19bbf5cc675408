/*
 * Rebuilds the tile list from the object's direct children, clearing it first so that a repeated
 * Init adds no duplicates.
 */
#include "game/battle/GroundMgr.h"

#include "engine/core/Transform.h"
#include "game/battle/GroundGrid.h"
#include "game/core/Util.h"

namespace game {

void GroundMgr::Init() {
    gridList.clear();
    for (int i = 0; i < transform()->childCount(); ++i)
        gridList.push_back(Util::AddMissingComponent<GroundGrid>(transform()->GetChild(i)));
}

}  // namespace game
