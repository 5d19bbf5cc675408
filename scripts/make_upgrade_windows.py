#!/usr/bin/env python3
"""Makes the upgrade and zombie dialogs' templates.

    python3 scripts/make_upgrade_windows.py [OUT]

writes, below OUT (the repository's resources/ folder by default):
    ui/Win_UpgradeWindow.json          the shop: common upgrades for coins, epic for diamonds
    ui/Win_ZombieWindow.json           the zombie capacity and the special zombie types
    ui/Win_NewZombieWindow.json        a zombie type that has just joined, its model turning
    Prefab/UI/UpgradeItem.json         one upgrade's row (pool group "UI")
    Prefab/UI/ZombieCount.json         the zombie capacity's row, an upgrade row of its own colour
    Prefab/UI/ZombieItem.json          one special zombie type's row

The files are committed; a test runs this script again and expects the same bytes.

Rows are laid out for the UI root's 1080 x 1920 portrait reference: the icon and level on the
left, the texts and the progress bar in the middle, the buttons on the right where a thumb
reaches them. They hang under a scroll view's content, whose layout group stacks them and lets
a finger drag a long list.
"""
import sys

from uilayout import *  # noqa: F401,F403  (the shared template pieces)

ROW_W = 920
EPIC_ROW_BG = "#33284AFF"
CAPACITY_ROW_BG = "#2A3A3AFF"
LOCK_BG = "#0D111AE6"
TAB_ON = "#3D8BFFFF"
ATTRIBUTE = "#7CE38BFF"


def label(name, value, size, pos, box, color=WHITE, align="MiddleLeft", pivot=(0, 0.5), key=False,
          wrap=False, anchor=(0.5, 0.5)):
    """A text placed by its pivot: left-aligned texts grow to the right of `pos`."""
    comps = text(value, size, color, align=align, key=key)
    if wrap:
        comps[0]["horizontalOverflow"] = "Wrap"
    return node(name, [rect(anchor, pos=pos, size=box, pivot=pivot)] + comps)


def price_button(name, color, pos, size, sprite, count_name="txtCount", value="0"):
    """A buy button: the currency's mark on its left, the price beside it, and the grey cover
    "None" it wears while the price cannot be paid."""
    h = size[1]
    return node(name, [rect(pos=pos, size=size), image(color, "panel", True), {"type": "Button"}], [
        node("icon", [rect((0, 0.5), pos=(h * 0.45, 0), size=(h * 0.62, h * 0.62)),
                      image(WHITE, sprite, preserveAspect=True)]),
        label(count_name, value, 38, (h * 0.82, 0), (size[0] - h * 0.9, h), anchor=(0, 0.5),
              align="MiddleCenter"),
        light_cover()])


def light_cover():
    """The shared grey cover, thinner: the price under it stays readable."""
    cover = none_cover()
    cover["components"][1]["color"] = "#3A3F4CA0"
    return cover


def video_button(name, pos, size, count_name, value, active=False):
    """A video button: a play mark and what the video gives."""
    h = size[1]
    return node(name, [rect(pos=pos, size=size), image(VIDEO, "panel", True), {"type": "Button"}], [
        node("play", [rect((0, 0.5), pos=(h * 0.45, 0), size=(h * 0.5, h * 0.5)),
                      image(WHITE, "video", preserveAspect=True)]),
        label(count_name, value, 34, (h * 0.8, 0), (size[0] - h * 0.85, h), anchor=(0, 0.5),
              align="MiddleCenter"),
        none_cover()], active=active)


def upgrade_row(name, bg):
    """An upgrade's row, as UpgradeItem finds its parts."""
    return node(name, [rect((0.5, 1), size=(ROW_W, 250), pivot=(0.5, 1)), image(bg, "panel")], [
        node("icon", [rect(pos=(-375, 30), size=(130, 130)),
                      image(WHITE, None, preserveAspect=True)]),
        label("Text", "等级 0", 32, (-375, -80), (180, 50), align="MiddleCenter",
              pivot=(0.5, 0.5), color=GOLD),
        label("Text (1)", "", 42, (-290, 82), (500, 56), color=GOLD),
        label("Text (2)", "", 28, (-290, 54), (500, 84), align="UpperLeft", pivot=(0, 1),
              wrap=True, color="#D6DCE8FF"),
        fill_bar("fillBg", (-290, -75), (500, 46), GREEN, label="+0"),
        price_button("btnCollect", BUY, (345, 40), (210, 100), "coin_02"),
        video_button("btnAdUpgrade", (345, -70), (210, 84), "TxtLevelCount", "等级 +1")])


def fix_bar_pivot(bar):
    """fill_bar centres a bar on its position; the rows line theirs up on the left edge."""
    bar["components"][0]["pivot"] = [0, 0.5]
    return bar


def upgrade_item(name="UpgradeItem", bg=ROW_BG):
    row = upgrade_row(name, bg)
    for kid in row["children"]:
        if kid["name"] == "fillBg":
            fix_bar_pivot(kid)
    return row


def special_zombie_item():
    """A special zombie type's row, as SpecialZombieItem finds its parts: "BG" holds what an
    unlocked type shows, "lock" covers its buttons while it is locked, and "unactive" covers the
    whole row until the game level allows the type."""
    bg = node("BG", [stretch(), image(ROW_BG, "panel")], [
        node("icon", [rect(pos=(-375, 40), size=(140, 140)),
                      image(WHITE, None, preserveAspect=True)]),
        label("Lv", "等级 1", 32, (-375, -85), (180, 50), align="MiddleCenter", pivot=(0.5, 0.5),
              color=GOLD),
        label("Tittle", "", 42, (-290, 112), (500, 56), color=GOLD),
        label("Content", "", 28, (-290, 84), (500, 76), align="UpperLeft", pivot=(0, 1),
              wrap=True, color="#D6DCE8FF"),
        label("Attribute", "", 28, (-290, -12), (500, 40), color=ATTRIBUTE),
        label("Probability", "", 28, (-290, -56), (500, 40), color="#8FC8FFFF"),
        fix_bar_pivot(fill_bar("fillBg", (-290, -108), (500, 34), GREEN)),
        price_button("btnCollect", BUY, (345, 50), (210, 100), "coin_02"),
        video_button("btnAD", (345, -70), (210, 84), "LevelCount", "等级 +1")])
    lock = node("lock", [rect(pos=(345, 0), size=(240, 290)), image(LOCK_BG, "panel", True)], [
        label("Text", "解锁", 34, (0, 122), (220, 44), align="MiddleCenter", pivot=(0.5, 0.5),
              key=True, color=GOLD),
        price_button("btnUnlock", BUY, (0, 40), (210, 100), "coin_02"),
        video_button("btnUnlockAd", (0, -78), (210, 90), "txtCount", "0/1", active=True)],
                active=False)
    unactive = node("unactive", [stretch(), image(LOCK_BG, "panel", True)], [
        node("Icon", [rect(pos=(-375, 40), size=(110, 110)),
                      image("#FFFFFF80", "star", preserveAspect=True)]),
        label("Text", "等级2 解锁", 48, (0, 0), (600, 80), align="MiddleCenter",
              pivot=(0.5, 0.5), color=GOLD)], active=False)
    return node("SpecialZombieItem", [rect((0.5, 1), size=(ROW_W, 300), pivot=(0.5, 1))],
                [bg, lock, unactive])


def tab(name, words, x, color):
    return node(name, [rect((0.5, 1), pos=(x, -200), size=(300, 96)), image(color, "panel", True),
                       {"type": "Button"}], [node("Text", [stretch()] + text(words, 44))])


def stretch_scroll(sv):
    """A scroll view filling its parent."""
    sv["components"][0] = stretch()
    return sv


def page(name, active):
    """A tab's page below the tabs, its rows in a scroll view filling it."""
    return node(name, [rect((0, 0), (1, 1), pos=(0, -130), size=(-40, -320))],
                [stretch_scroll(scroll_view((0, 0), (0, 0)))], active=active)


def fit_height(win, width, margin=210):
    """Lets the panel "Root/BG" take the screen's height less a margin at each end, rather than a
    fixed height: 1500 on the 1920 reference, and no more than a wide screen has room for (its
    close button stays on screen). The rows scroll in what there is."""
    bg = win["children"][0]["children"][0]
    assert bg["name"] == "BG"
    # The close button sits inside the corner, so that a narrow canvas (a tall phone's) keeps it
    # on screen.
    close = next(k for k in bg["children"] if k["name"] == "btnClose")
    close["components"][0]["anchoredPosition"] = [-62, -62]
    bg["components"][0] = {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 1],
                           "offsetMin": [-width / 2, margin], "offsetMax": [width / 2, -margin]}
    return win


def upgrade_window():
    common, epic = page("commonBG", True), page("epicBG", False)
    # The selected tab is the page on top of it; the tabs stay the same colour.
    return fit_height(dialog("UpgradeWindow", (960, 1500), [
        label("Lv", "等级 1", 40, (60, -70), (260, 60), anchor=(0, 1), color=WHITE),
        tab("btnCommon", "普通", -165, TAB_ON),
        tab("btnEpic", "史诗", 165, SPECIAL + "FF"),
        common, epic], title="升级"), 960)


def special_zombie_window():
    items = node("Items", [rect((0, 0), (1, 1), pos=(0, -70), size=(-40, -180))],
                 [stretch_scroll(scroll_view((0, 0), (0, 0)))])
    return fit_height(dialog("SpecialZombieWindow", (960, 1500), [items], title="特殊僵尸"), 960)


# One display root per zombie model template: the model stands on it, feet at the root, scaled
# from metres to the canvas's units and turned a little towards the light.
MODELS = ["ZombieCommon1", "ZombieCommon2", "ZombieCommon3", "ZombieSpeed", "ZombieHighHp",
          "ZombieShield", "ZombieMage", "ZombieLaugh", "ZombieCoin", "ZombieBoom"]


def new_zombie_window():
    roots = [{"name": m, "layer": "UI",
              "transform": {"position": [0, -215, 0], "rotation": [8, -28, 0],
                            "scale": [205, 205, 205]},
              "components": []} for m in MODELS]
    zombies = node("Zombies", [rect((0.5, 1), pos=(0, -390), size=(640, 520)),
                               {"type": "ModelView", "cullingMask": ["UI"]}], roots)
    stage = node("stage", [rect((0.5, 1), pos=(0, -390), size=(640, 520)),
                           image("#0D111A99", "panel")])
    return dialog("NewZombieWindow", (900, 1060), [
        stage, zombies,
        label("txtContent", "", 36, (0, -710), (780, 110), align="MiddleCenter",
              pivot=(0.5, 0.5), anchor=(0.5, 1), wrap=True),
        label("txtAttribute", "", 38, (0, -805), (780, 70), align="MiddleCenter",
              pivot=(0.5, 0.5), anchor=(0.5, 1), color=ATTRIBUTE),
        button("btnHire", "雇佣", BUY, pos=(0, 100), size=(380, 130), anchor=(0.5, 0), font=52)],
        title="新僵尸加入！", close=False)


def main(out):
    write(out, {
        "ui/Win_UpgradeWindow.json": upgrade_window(),
        "ui/Win_ZombieWindow.json": special_zombie_window(),
        "ui/Win_NewZombieWindow.json": new_zombie_window(),
        "Prefab/UI/UpgradeItem.json": upgrade_item(),
        "Prefab/UI/ZombieCount.json": upgrade_item("ZombieCount", CAPACITY_ROW_BG),
        "Prefab/UI/ZombieItem.json": special_zombie_item(),
    })


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else resources_dir())
