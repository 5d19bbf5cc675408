#!/usr/bin/env python3
"""Makes the main screen's templates from the layout below.

    python3 scripts/make_main_window.py [OUT]

writes, below OUT (the repository's resources/ folder by default):
    ui/Win_MainWindow.json                 the screen the player plays on
    Prefab/UI/FlyCoin.json, FlyDiamond.json  one flying icon of a reward flight
    Prefab/UI/FlyPos.json                  the way points of the flying reward

The files are committed; a test runs this script again and expects the same bytes, so change
the layout here and run it rather than editing its output.

The layout is made for a portrait phone at the UI root's 1080 x 1920: a bar of counters along
the top edge, the floor's state under it, and the buttons along the bottom edge within a
thumb's reach, the create button large in the middle. Everything hangs from the screen's edges,
so a taller or a wider screen spreads the same pieces apart and leaves the battle in between.
"""
import sys

from uilayout import *  # noqa: F401,F403  (the shared template pieces)


def red_dot(with_count=False):
    children = [node("Text", [rect(size=(56, 56))] + text("0", 34, key=False))] if with_count else None
    return node("tip", [rect((1, 1), pos=(-18, -18), size=(56, 56)), image(RED_DOT, "circle")],
                children, active=False)


def wobble_animator():
    """A dialog button whose red dot is on nods now and then."""
    return {"type": "Animator",
            "parameters": [{"name": "Show", "type": "Bool"}],
            "default": "Idle",
            "states": [
                {"name": "Idle", "transitions": [{"to": "Shake", "bool": "Show", "value": True}],
                 "clip": {"length": 1, "loop": True, "curves": [
                     {"path": "Icon", "property": "rotation", "keys": [[0, [0, 0, 0]]]}]}},
                {"name": "Shake",
                 "transitions": [{"to": "Idle", "bool": "Show", "value": False, "exitTime": 1}],
                 "clip": {"length": 1.6, "loop": True, "curves": [
                     {"path": "Icon", "property": "rotation", "interpolation": "Smooth",
                      "keys": [[0, [0, 0, 0]], [0.1, [0, 0, 12]], [0.2, [0, 0, -12]],
                               [0.3, [0, 0, 8]], [0.4, [0, 0, 0]], [1.6, [0, 0, 0]]]}]}}]}


def dialog_button(name, sprite, color, label, pos, anchor=(0.5, 0), with_count=False, size=196):
    return node(name, [rect(anchor, pos=pos, size=(size, size)), image(color, "circle", True),
                       {"type": "Button"}, wobble_animator()], [
        node("Icon", [rect(pos=(0, 12), size=(size * 0.5, size * 0.5)),
                      image(WHITE, sprite, preserveAspect=True)]),
        node("Label", [rect(pos=(0, -size * 0.5 - 30), size=(size + 80, 50))] + text(label, 40)),
        red_dot(with_count)])


def counter(name, sprite, x, width, value, with_add=False, anchor=0):
    """A counter of the top bar: an icon ("Image (2)", where reward flights land) and its text."""
    children = [
        node("Image (2)", [rect((0, 0.5), pos=(52, 0), size=(88, 88)),
                           image(WHITE, sprite, preserveAspect=True)]),
        node("Text", [rect((0, 0), (1, 1), pos=(0, 0), size=(-110, 0), pivot=(1, 0.5))]
             + text(value, 52, align="MiddleLeft", key=False)),
    ]
    if with_add:
        children.append(node("BtnAdd", [rect((1, 0.5), pos=(-34, 0), size=(56, 56)),
                                        image("#2DBE7AFF", "circle", True), {"type": "Button"}],
                             [node("Plus", [rect(size=(56, 56))] + text("+", 48, key=False))]))
    return node(name, [rect((anchor, 0.5), pos=(x, 0), size=(width, 100), pivot=(anchor, 0.5)),
                       image("#00000055", "panel")], children)


def boost(name, sprite, color):
    return node(name, [rect(size=(200, 72)), image(DARK, "panel")], [
        node("Icon", [rect((0, 0.5), pos=(40, 0), size=(60, 60)), image(color, sprite, preserveAspect=True)]),
        node("Text", [rect((0, 0), (1, 1), size=(-80, 0), pivot=(1, 0.5))]
             + text("00:00", 38, align="MiddleLeft", key=False))], active=False)


def window():
    top_bar = node("up", [rect((0, 1), (1, 1), pos=(0, 0), size=(0, 124), pivot=(0.5, 1))], [
        node("BG", [stretch(), image(PANEL)], [
            counter("coin (1)", "coin", 16, 400, "0", with_add=True),
            node("coin (2)", [rect((0.5, 0.5), pos=(60, 0), size=(200, 100)),
                              image("#00000000")], [
                node("Text", [stretch()] + text("0/s", 44, GOLD, key=False))]),
            counter("coin", "diamond", -16, 264, "0", anchor=1),
            node("imgZombie", [rect((0, 0), pos=(16, -18), size=(236, 84), pivot=(0, 1)),
                               image(DARK, "panel")], [
                node("Icon", [rect((0, 0.5), pos=(46, 0), size=(70, 70)),
                              image(WHITE, "zombie", preserveAspect=True)]),
                node("Text (1)", [rect((0, 0), (1, 1), size=(-96, 0), pivot=(1, 0.5))]
                     + text("0", 50, align="MiddleLeft", key=False))]),
        ])])
    progress = node("progress", [rect((0.27, 1), (0.69, 1), pos=(0, -162), size=(0, 34))], [
        node("fillBg", [stretch(), image(DARK, "panel")], [
            node("fill", [stretch(5), image(DAMAGE, None, imageType="Filled",
                                            fillMethod="Horizontal", fillAmount=0)])]),
        node("floors", [stretch()])])
    life = node("Life", [rect((1, 1), pos=(-146, -160), size=(260, 84))], [
        node("Floor", [rect((0.5, 1), pos=(0, -18), size=(260, 44))] + text("Floor 1", 38, key=False)),
        node("bg", [rect((0.5, 0), pos=(0, 16), size=(240, 26)), image(DARK, "panel")], [
            node("fill", [stretch(4), image(LIFE, None, imageType="Filled",
                                            fillMethod="Horizontal")])])])
    state = node("State", [rect((0, 1), pos=(116, -290), size=(200, 240), pivot=(0.5, 1)),
                           {"type": "VerticalLayoutGroup", "spacing": 12}], [
        boost("zombieBoost", "zombie", WHITE),
        boost("speedBoost", "bolt", "#7FD4FFFF"),
        boost("coinBoost", "coin", WHITE)])
    press_clip = {"length": 0.2, "curves": [
        {"path": "", "property": "scale", "interpolation": "Smooth",
         "keys": [[0, [1, 1, 1]], [0.06, [0.9, 0.9, 1]], [0.2, [1, 1, 1]]]}]}
    create = node("BtnCollect", [
        rect((0.5, 0), pos=(0, 300), size=(340, 340)), image(CREATE, "circle", True),
        {"type": "EventTrigger", "entries": ["PointerDown", "PointerUp"]},
        {"type": "Animator", "parameters": [{"name": "Press", "type": "Trigger"}],
         "default": "Idle",
         "states": [{"name": "Idle", "length": 1, "loop": True},
                    {"name": "Press", "transitions": [{"to": "Idle", "exitTime": 1}],
                     "clip": press_clip}],
         "anyState": [{"to": "Press", "trigger": "Press"}]}], [
        node("Ring", [stretch(14), image("#FFFFFF30", "circle")]),
        node("Icon", [rect(pos=(0, 34), size=(170, 170)), image(WHITE, "zombie", preserveAspect=True)]),
        node("Label", [rect(pos=(0, -92), size=(300, 60))] + text("出击", 52)),
        node("sliderBg", [rect((0.5, 0), pos=(0, -52), size=(300, 34)), image(DARK, "panel")], [
            node("slider", [stretch(5), image(GREEN, None, imageType="Filled",
                                              fillMethod="Horizontal")])])])
    bottom = node("BG", [rect((0, 0), (1, 0), size=(0, 0), pivot=(0.5, 0))], [
        create,
        dialog_button("BtnShop", "arrow", SHOP, "升级", (-350, 250))])
    tip_anim = {"type": "Animator", "default": "Idle", "keepAnimatorStateOnDisable": True,
                "states": [
                    {"name": "Idle", "length": 1, "loop": True},
                    {"name": "TipShow", "clip": {"length": 0.3, "curves": [
                        {"path": "", "property": "scale", "interpolation": "Smooth",
                         "keys": [[0, [0.6, 0.6, 1]], [0.3, [1, 1, 1]]]},
                        {"path": "", "property": "groupAlpha", "keys": [[0, 0], [0.2, 1]]}]}},
                    {"name": "TipHide", "clip": {"length": 0.3, "curves": [
                        {"path": "", "property": "scale", "keys": [[0, [1, 1, 1]], [0.3, [0.8, 0.8, 1]]]},
                        {"path": "", "property": "groupAlpha", "keys": [[0, 1], [0.3, 0]]}]}}]}
    tip_text = lambda name, words: node(name, [stretch(16)] + text(words, 44), active=False)
    tips = node("Tips", [rect((0.5, 0), pos=(0, 700), size=(960, 150))], [
        node("Anim", [stretch(), image("#141A26E0", "panel"), {"type": "CanvasGroup",
                                                               "blocksRaycasts": False}, tip_anim], [
            tip_text("Tip1", "按住按钮，不断派出僵尸！"),
            tip_text("Tip2", "僵尸进入大楼就会为你赚取金币"),
            tip_text("Tip3", "用金币升级，让僵尸更强大")])], active=True)
    guide = node("Guide", [rect((0.5, 0), pos=(70, 540), size=(150, 150)),
                           {"type": "CanvasGroup", "blocksRaycasts": False}], [
        node("Hand", [rect(size=(150, 150)), image(WHITE, "hand", preserveAspect=True),
                      {"type": "ScaleProxy", "minScale": 0.85, "maxScale": 1.05, "speed": 0.8}])],
        active=False)
    fly = node("fly", [rect(size=(170, 170)), image("#FFC93CFF", "circle", True), {"type": "Button"}], [
        node("Glow", [rect(size=(230, 230)), image("#FFF3B040", "star"),
                      {"type": "RotateSelfProxy", "Speed": 60}]),
        node("Obj", [stretch()], [
            node("Bonus_1", [stretch()], [
                icon("Coin", "coin", (0, 14), 96),
                node("Text", [rect(pos=(0, -46), size=(160, 50))] + text("x2", 44, key=False))]),
            node("Bonus_2", [stretch()], [
                icon("Bolt", "bolt", (0, 14), 96, "#3D8BFFFF"),
                node("Text", [rect(pos=(0, -46), size=(160, 50))] + text("x2", 44, key=False))]),
            node("Bonus_3", [stretch()], [icon("Coin", "coin", (0, 0), 110)])])], active=False)
    root = node("Root", [stretch()], [
        top_bar, progress, life, state,
        # The tip buttons, in a column under the boost icons at the left edge.
        node("TIPS", [rect((0, 0.5), pos=(110, 400), size=(150, 600), pivot=(0.5, 1)),
                      {"type": "VerticalLayoutGroup", "spacing": 14,
                       "childAlignment": "UpperCenter"}]),
        bottom,
        dialog_button("BtnSpecial", "star", SPECIAL, "特殊僵尸", (350, 250)),
        dialog_button("BtnTask", "task", TASK, "任务", (-100, -420), (1, 1), True, 150),
        node("BtnSpin", [rect((1, 1), pos=(-100, -620), size=(150, 150)),
                         image(SHOP, "circle", True), {"type": "Button"}], active=False),
        tips, guide, fly])
    return {"name": "MainWindow", "layer": "UI", "components": [
        stretch(),
        {"type": "WindowInfo", "windowType": "Normal", "animType": "None",
         "closeAnimType": "None", "group": 0, "IsMainWindow": True},
        {"type": "CanvasGroup"},
        {"type": "MainWindow"}], "children": [root]}


def fly_icon(name, sprite):
    return {"name": name, "layer": "UI", "components": [rect(size=(84, 84))], "children": [
        node("Icon", [rect(size=(84, 84)), image(WHITE, sprite, preserveAspect=True)])]}


def fly_pos():
    # The reward drifts in from the left over the battle, bobbing, and stops on the right.
    points = [(-700, 260), (-380, 360), (-80, 240), (200, 340), (380, 260)]
    return {"name": "FlyPos", "layer": "UI", "components": [stretch()], "children": [
        node(f"P{i}", [rect(pos=p, size=(10, 10))]) for i, p in enumerate(points)]}


def main(out):
    files = {
        "ui/Win_MainWindow.json": window(),
        "Prefab/UI/FlyCoin.json": fly_icon("FlyCoin", "coin"),
        "Prefab/UI/FlyDiamond.json": fly_icon("FlyDiamond", "diamond"),
        "Prefab/UI/FlyPos.json": fly_pos(),
    }
    write(out, files)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else resources_dir())
