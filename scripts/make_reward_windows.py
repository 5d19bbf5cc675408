#!/usr/bin/env python3
"""Makes the templates of the reward dialogs and of the main screen's tip button.

    python3 scripts/make_reward_windows.py [OUT]

writes, below OUT (the repository's resources/ folder by default):
    ui/Win_BoostWindow.json        the flying reward's offer: a boost or coins for a video
    ui/Win_OfflineWindow.json      the income earned while away, doubled for a video
    ui/Win_InformationWindow.json  one tip of the information table and its reward
    Prefab/UI/InformationItem.json the tip button that slides in at the main screen's side

The files are committed; a test runs this script again and expects the same bytes, so change
the layout here and run it rather than editing its output.

Each dialog is a panel in the middle of a portrait phone at the UI root's 1080 x 1920, narrow
enough for a tall phone's canvas and low enough for a landscape one's: the title on top, what is
offered large in the middle, and the buttons at the bottom within a thumb's reach, the video
button the largest. Texts set by the code start empty of words.
"""
import sys

from uilayout import *  # noqa: F401,F403  (the shared template pieces)

GOLD_TEXT = "#FFD34AFF"
BOX = "#0F1420D0"


def label(name, value, size, pos, box, color=WHITE, anchor=(0.5, 0.5), key=True, wrap=False):
    t = text(value, size, color, key=key)
    if wrap:
        t[0]["horizontalOverflow"] = "Wrap"
    return node(name, [rect(anchor, pos=pos, size=box)] + t)


def x2_icon(name, sprite, color=WHITE, active=True):
    """A reward icon with a "x2" badge on its lower right: a doubled boost."""
    return node(name, [rect(pos=(0, 40), size=(220, 220))], [
        node("Icon", [stretch(), image(color, sprite, preserveAspect=True)]),
        node("x2", [rect((1, 0), pos=(-20, 20), size=(120, 70)), image(CLOSE, "panel")], [
            node("Text", [stretch()] + text("x2", 48, key=False))])], active=active)


def video_button(name, caption, pos, size, anchor=(0.5, 0), caption_name="Text", font=46,
                 icon_name="Icon", icon_sprite="video", key=True):
    """The button that plays a rewarded video: a play glyph, its caption and the grey cover
    "None" shown while no video is loaded."""
    return node(name, [rect(anchor, pos=pos, size=size), image(VIDEO, "panel", True),
                       {"type": "Button"}], [
        node(icon_name, [rect((0, 0.5), pos=(70, 0), size=(84, 84)),
                         image(WHITE, icon_sprite, preserveAspect=True)]),
        node(caption_name, [rect((0, 0), (1, 1), pos=(40, 0), size=(-130, 0))]
             + text(caption, font, key=key)),
        none_cover()])


def boost_window():
    offer = node("BG2", [rect(pos=(0, 40), size=(760, 420)), image(BOX, "panel")], [
        x2_icon("Image_autoCollect", "coin"),
        x2_icon("Image_speed", "bolt", "#7FD4FFFF", active=False),
        node("Image_coin", [rect(pos=(0, 40), size=(220, 220)),
                            image(WHITE, "coin_02", preserveAspect=True)], active=False),
        label("txtCount", "", 56, (0, -140), (720, 90), GOLD_TEXT, key=False)])
    children = [
        label("txtContent", "看一段视频，领取这份奖励", 42, (0, -170), (800, 70),
              anchor=(0.5, 1)),
        offer,
        video_button("btnAutoCollect", "看视频领取", (0, 120), (600, 150)),
    ]
    return dialog("BoostWindow", (860, 1000), children, title="限时奖励")


def offline_window():
    amount = node("missionsBg", [rect(pos=(0, 70), size=(720, 220)), image(BOX, "panel")], [
        node("Icon", [rect((0, 0.5), pos=(120, 0), size=(150, 150)),
                      image(WHITE, "coin_02", preserveAspect=True)]),
        node("txtCount", [rect((0, 0), (1, 1), pos=(90, 0), size=(-240, 0))]
             + text("0", 80, GOLD_TEXT, key=False))])
    children = [
        label("txtContent", "你不在的时候，僵尸们也在赚钱！", 42, (0, -170), (800, 70),
              anchor=(0.5, 1)),
        amount,
        video_button("btnCollect", "双倍领取", (0, 250), (600, 150)),
        button("btnClose", "直接领取", ROW_BG, (0, 90), (420, 110), anchor=(0.5, 0), font=42),
    ]
    return dialog("OfflineWindow", (860, 980), children, title="离线收益", close=False)


def information_window():
    icons = node("Icons", [rect((0.5, 1), pos=(0, -250), size=(200, 200))], [
        icon("tip", "bulb", (0, 0), 200),
        icon("coin", "coin_02", (0, 0), 200),
        icon("diamond", "diamond_11", (0, 0), 200),
        x2_icon("get", "coin"),
        x2_icon("speed", "bolt", "#7FD4FFFF")])
    for i in icons["children"][3:]:
        i["components"][0]["anchoredPosition"] = [0, 0]
        i["components"][0]["sizeDelta"] = [200, 200]

    def amount(name, sprite):
        return node(name, [rect((0.5, 0), pos=(0, 400), size=(420, 100)), image(BOX, "panel")], [
            node("Icon", [rect((0, 0.5), pos=(60, 0), size=(80, 80)),
                          image(WHITE, sprite, preserveAspect=True)]),
            node("txtCount", [rect((0, 0), (1, 1), pos=(50, 0), size=(-120, 0))]
                 + text("0", 56, GOLD_TEXT, key=False))], active=False)

    # Five times the coins for a video: the amount with its coin icon, and a play badge on the
    # button's corner that says what the tap costs.
    ad = video_button("btnADCollect", "0", (205, 150), (360, 140), caption_name="txtCount (1)",
                      font=44, icon_name="icon (1)", icon_sprite="coin_02", key=False)
    ad["children"].insert(2, node("Video", [rect((0, 1), pos=(20, -16), size=(72, 72)),
                                            image(WHITE, "video", preserveAspect=True)]))
    ok = node("btnHire", [rect((0.5, 0), pos=(0, 150), size=(480, 140)), image(BUY, "panel", True),
                          {"type": "Button"}], [
        node("txtCount", [stretch()] + text("知道了", 50, key=False))])
    children = [
        icons,
        label("txtContent", "", 44, (0, -470), (780, 160), anchor=(0.5, 1), key=False, wrap=True),
        amount("coin", "coin"),
        amount("Diamond", "diamond"),
        ok,
        button("btnCollect", "领取", BUY, (-205, 150), (360, 140), anchor=(0.5, 0), font=48),
        ad,
    ]
    # 1040 high: on a landscape screen the UI root's canvas is 1080 high.
    w = dialog("InformationWindow", (860, 1040), children, title="", close=False)
    # The title is the entry's own, set when it opens.
    title = w["children"][0]["children"][0]["children"][0]
    title["components"] = title["components"][:2]
    return w


def information_item():
    nod = {"type": "Animator", "parameters": [{"name": "Show", "type": "Bool"}],
           "default": "Idle",
           "states": [
               {"name": "Idle", "transitions": [{"to": "Nod", "bool": "Show", "value": True}],
                "clip": {"length": 1, "loop": True, "curves": [
                    {"path": "", "property": "scale", "keys": [[0, [1, 1, 1]]]}]}},
               {"name": "Nod", "transitions": [{"to": "Idle", "bool": "Show", "value": False}],
                "clip": {"length": 0.6, "loop": True, "curves": [
                    {"path": "", "property": "scale", "interpolation": "Smooth",
                     "keys": [[0, [1, 1, 1]], [0.15, [1.25, 1.25, 1]], [0.3, [0.9, 0.9, 1]],
                              [0.45, [1.1, 1.1, 1]], [0.6, [1, 1, 1]]]}]}}]}
    btn = node("BtnTip", [stretch(), image("#FFC93CFF", "circle", True), {"type": "Button"}], [
        node("Ring", [stretch(8), image("#FFFFFF40", "circle")]),
        node("Image", [rect(size=(88, 88)), image(WHITE, "bulb", preserveAspect=True), nod])])
    return {"name": "InformationItem", "layer": "UI",
            "components": [rect((0, 1), size=(130, 130)), {"type": "InformationItem"}],
            "children": [node("Root", [rect(size=(130, 130))], [btn])]}


def main(out):
    write(out, {
        "ui/Win_BoostWindow.json": boost_window(),
        "ui/Win_OfflineWindow.json": offline_window(),
        "ui/Win_InformationWindow.json": information_window(),
        "Prefab/UI/InformationItem.json": information_item(),
    })


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else resources_dir())
