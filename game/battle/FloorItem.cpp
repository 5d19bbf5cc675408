/*
 * Draws one floor number in a list according to how it compares with the current floor. Init comes
 * first, since it sets the Index and colours that the other two methods rely on.
 */
#include "game/battle/FloorItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"

namespace game {

void FloorItem::Init(int index) {
    Index = index;
    txtFloor = Util::GetChildControl<engine::Text>(this, "Text");
    engine::Transform* mark = transform()->Find("Image");
    goComplete = mark ? mark->gameObject() : nullptr;
    imgBg = GetComponent<engine::Image>();
    if (txtFloor) txtFloor->SetText(std::to_string(Index));
    green = ToolMgr::HtmlToColor("5EE95B");
    red = ToolMgr::HtmlToColor("EE6452");
    grey = ToolMgr::HtmlToColor("ABABAB");
}

void FloorItem::SetMaxFloor(int count) {
    maxFloor = count;
    gameObject()->SetActive(maxFloor >= Index);
}

void FloorItem::SetCurFloor(int floor) {
    // With current floor 3, entry 2 shows its mark on green, entry 3 its number on red at 1.25
    // scale, and entry 4 its number on grey.
    if (txtFloor) txtFloor->gameObject()->SetActive(Index >= floor);
    if (goComplete) goComplete->SetActive(Index < floor);
    const float s = Index == floor ? CurrentScale : 1.0f;
    transform()->SetLocalScale({s, s, s});
    if (imgBg) imgBg->color = Index == floor ? red : (Index < floor ? green : grey);
}

}  // namespace game
