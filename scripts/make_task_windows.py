#!/usr/bin/env python3
"""Makes the task, rating and end screens' templates from the layout below.

    python3 scripts/make_task_windows.py [OUT]

writes, below OUT (the repository's resources/ folder by default):
    ui/Win_TaskWindow.json      the missions of the moment, one row each under Root/BG/missions
    Prefab/UI/mission.json      one mission row (pooled): title, description, progress, collect
    ui/Win_RateWindow.json      the rate-the-game prompt: yes and no
    ui/Win_GameOverWindow.json  the end-of-game screen with its next button
    ui/Win_BattleWindow.json    an empty full-screen window

The files are committed; a test runs this script again and expects the same bytes, so change
the layout here and run it rather than editing its output.

Sizes are for the UI root's 1080 x 1920 portrait reference. At most three missions show at a
time, so the task panel holds three rows without scrolling; the rows are stacked by the layout
group of "missions".
"""
import sys

from uilayout import *  # noqa: F401,F403  (the shared template pieces)

ROW_W, ROW_H, ROW_GAP = 880, 300, 24
SHOWN_MISSIONS = 3


def mission_row():
    """A mission: title and description on the left, progress under them, the collect button
    (label, reward icon and amount, and the cover "None" while the mission runs) on the right."""
    # The cover hides the label, not the reward: icon and amount are drawn over it.
    cover = none_cover()
    cover["components"][1]["color"] = "#3A4152FF"
    cover["children"] = [node("Text", [rect((0.5, 1), pos=(0, -58), size=(220, 70))]
                              + text("进行中", 44, GREY))]
    collect = node("btnCollect", [rect((1, 0.5), pos=(-150, 0), size=(240, 236)),
                                  image(BUY, "panel", True), {"type": "Button"}], [
        node("Text", [rect((0.5, 1), pos=(0, -58), size=(220, 70))] + text("领取", 48)),
        cover,
        node("icon", [rect((0.5, 0), pos=(-52, 66), size=(64, 64)),
                      image(WHITE, "coin", preserveAspect=True)]),
        node("txtCount", [rect((0.5, 0), pos=(30, 66), size=(110, 64), pivot=(0, 0.5))]
             + text("0", 44, align="MiddleLeft", key=False))])
    left = 36
    width = ROW_W - 240 - 100
    bg = node("BG", [stretch(), image(ROW_BG, "panel")], [
        node("txtTitle", [rect((0, 1), pos=(left, -30), size=(width, 64), pivot=(0, 1))]
             + text("", 50, GOLD, align="MiddleLeft", key=False)),
        node("Text", [rect((0, 1), pos=(left, -112), size=(width, 56), pivot=(0, 1))]
             + text("", 40, align="MiddleLeft", bold=False, key=False)),
        fill_bar("fillBg", (left + width / 2, 70), (width, 60), GREEN, anchor=(0, 0), label="0/0"),
        collect])
    return {"name": "mission", "layer": "UI",
            "components": [rect(size=(ROW_W, ROW_H)), {"type": "MissionItem"}],
            "children": [bg]}


def task_window():
    list_h = SHOWN_MISSIONS * ROW_H + (SHOWN_MISSIONS - 1) * ROW_GAP
    top = 150
    missions = node("missions", [
        rect((0.5, 1), pos=(0, -top), size=(ROW_W, list_h), pivot=(0.5, 1)),
        {"type": "VerticalLayoutGroup", "spacing": ROW_GAP, "childAlignment": "UpperCenter"}])
    return dialog("TaskWindow", (ROW_W + 80, top + list_h + 50), [missions], title="任务")


def rate_window():
    stars = [icon(f"star{i}", "star", (-240 + 120 * i, 0), 100, GOLD) for i in range(5)]
    return dialog("RateWindow", (900, 720), [
        node("stars", [rect((0.5, 1), pos=(0, -130), size=(640, 110))], stars),
        node("Text", [rect(pos=(0, 30), size=(800, 140))] + text("喜欢这个游戏吗？给我们评个分吧！", 46)),
        button("btnNo", "以后再说", GREY, pos=(-200, 110), size=(340, 130), anchor=(0.5, 0)),
        button("btnYes", "去评分", BUY, pos=(200, 110), size=(340, 130), anchor=(0.5, 0))],
        close=False)


def game_over_window():
    win = dialog("GameOverWindow", (900, 820), [
        icon("trophy", "star", (0, 170), 240, GOLD),
        node("Text", [rect(pos=(0, -10), size=(800, 120))] + text("恭喜通关！", 72, GOLD))],
        close=False)
    # The next button hangs from the window's root, over the lower part of the panel.
    win["children"][0]["children"].append(
        button("btnNext", "出击", CREATE, pos=(0, -270), size=(440, 150), font=60))
    return win


def battle_window():
    info = {"type": "WindowInfo", "windowType": "Normal", "animType": "None",
            "closeAnimType": "None", "group": -1, "IsMainWindow": False}
    return {"name": "BattleWindow", "layer": "UI",
            "components": [stretch(), info, {"type": "CanvasGroup"}, {"type": "BattleWindow"}],
            "children": [node("Root", [stretch()])]}


def main(out):
    write(out, {
        "ui/Win_TaskWindow.json": task_window(),
        "Prefab/UI/mission.json": mission_row(),
        "ui/Win_RateWindow.json": rate_window(),
        "ui/Win_GameOverWindow.json": game_over_window(),
        "ui/Win_BattleWindow.json": battle_window(),
    })


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else resources_dir())
