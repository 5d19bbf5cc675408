"""The pieces every UI template of the game is made of, shared by the make_*_window scripts.

A template is a tree of nodes; each node has a name, the layer "UI" and its components. The
helpers below write the components as the engine's loaders read them (RectTransform, Image,
Text with its LangProxy, ...), and `dumps` writes the tree in the committed files' layout, so
that running a script twice gives the same bytes.

Dialogs share one frame (`dialog`): a window object with its WindowInfo, a full-screen mask
under it, and a panel "Root/BG" centred on the screen with a title and a close button at its
top right corner, sized for the UI root's 1080 x 1920 portrait reference.
"""
import json
import os

WHITE = "#FFFFFFFF"
PANEL = "#141A26B0"
DARK = "#0D111ACC"
GOLD = "#FFD34A"
RED_DOT = "#F0383BFF"
CREATE = "#FF6A3D"
SHOP = "#3D8BFF"
SPECIAL = "#A45CF2"
TASK = "#2DBE7A"
LIFE = "#49D17A"
DAMAGE = "#FF7A3C"
GREEN = "#06EC95"


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor_min),
         "anchorMax": list(anchor_max or anchor_min), "anchoredPosition": list(pos),
         "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch(inset=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "offsetMin": [inset, inset], "offsetMax": [-inset, -inset]}


def image(color=WHITE, sprite=None, click=False, **more):
    i = {"type": "Image", "color": color, "raycastTarget": click}
    if sprite:
        i["sprite"] = "Atlas/UI/" + sprite
    i.update(more)
    return i


def text(value, size, color=WHITE, align="MiddleCenter", bold=True, key=True):
    t = {"type": "Text", "text": value, "fontSize": size, "alignment": align,
         "fontStyle": "Bold" if bold else "Normal", "color": color, "raycastTarget": False,
         "horizontalOverflow": "Overflow", "verticalOverflow": "Overflow"}
    return [t, {"type": "LangProxy"}] if key else [t]


def node(name, components, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["layer"] = "UI"
    n["components"] = components
    if children:
        n["children"] = children
    return n


def icon(name, sprite, pos, size, color=WHITE, rotation=None):
    n = node(name, [rect(pos=pos, size=(size, size)), image(color, sprite, preserveAspect=True)])
    if rotation is not None:
        n["transform"] = {"rotation": [0, 0, rotation]}
    return n



PANEL_BG = "#1B2233F5"
ROW_BG = "#283146FF"
BUY = "#2DBE7AFF"
VIDEO = "#F2A33AFF"
CLOSE = "#E0474CFF"
GREY = "#9AA3B5FF"


def button(name, label, color, pos=(0, 0), size=(300, 110), anchor=(0.5, 0.5), children=None,
           font=44, key=True):
    """A plain coloured button with one centred label named "Text"."""
    kids = [node("Text", [stretch()] + text(label, font, key=key))]
    return node(name, [rect(anchor, pos=pos, size=size), image(color, "panel", True),
                       {"type": "Button"}], kids + (children or []))


def none_cover(name="None"):
    """The grey cover a button wears while it cannot be used. It only shows: a tap on it still
    reaches the button, whose handler checks whether the purchase or collection can be made."""
    return node(name, [stretch(), image("#3A3F4CE6", "panel", True)], active=False)


def fill_bar(name, pos, size, color, anchor=(0.5, 0.5), label=None):
    """A horizontal progress bar: "<name>/fill" is the filled image, "<name>/Text" its label."""
    kids = [node("fill", [stretch(4), image(color, None, imageType="Filled",
                                            fillMethod="Horizontal", fillAmount=0)])]
    if label is not None:
        kids.append(node("Text", [stretch()] + text(label, 30, key=False)))
    return node(name, [rect(anchor, pos=pos, size=size), image(DARK, "panel")], kids)


def scroll_view(pos, size, spacing=18, anchor=(0.5, 0.5)):
    """"Scroll View/Viewport/Content": a vertical list that a finger drags; rows are laid out
    top-down by the content's layout group and the content grows with them."""
    content = node("Content", [
        rect((0, 1), (1, 1), size=(0, 0), pivot=(0.5, 1)),
        {"type": "VerticalLayoutGroup", "spacing": spacing, "childAlignment": "UpperCenter",
         "padding": [0, 0, 8, 8]},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])
    viewport = node("Viewport", [stretch(), image("#00000001", None, True), {"type": "RectMask2D"}],
                    [content])
    return node("Scroll View", [rect(anchor, pos=pos, size=size),
                                {"type": "ScrollRect", "content": "Viewport/Content",
                                 "viewport": "Viewport", "horizontal": False}], [viewport])


def dialog(name, panel_size, children, title=None, close=True, mask=True, close_on_empty=False,
           anim="Scale", group=0, extra_components=None):
    """A dialog window: "Root/BG" is the centred panel holding `children`; with `close`, a
    close button "Root/BG/btnClose" sits on its top right corner."""
    kids = []
    if title is not None:
        kids.append(node("title", [rect((0.5, 1), pos=(0, -70), size=(panel_size[0] - 200, 90))]
                         + text(title, 56, GOLD)))
    kids += children
    if close:
        kids.append(node("btnClose", [rect((1, 1), pos=(-20, -20), size=(110, 110)),
                                      image(CLOSE, "circle", True), {"type": "Button"}],
                         [node("X", [stretch()] + text("X", 56, key=False))]))
    bg = node("BG", [rect(size=panel_size), image(PANEL_BG, "panel", True)], kids)
    info = {"type": "WindowInfo", "windowType": "Normal", "animType": anim,
            "closeAnimType": anim, "animTime": 0.25, "closeOnEmpty": close_on_empty,
            "mask": mask, "group": group, "IsMainWindow": False}
    return {"name": name, "layer": "UI",
            "components": [stretch(), info, {"type": "CanvasGroup"}] + (extra_components or [])
            + [{"type": name}],
            "children": [node("Root", [stretch()], [bg])]}


def dumps(o, indent=""):
    inner = indent + "  "
    if isinstance(o, dict):
        fields = [inner + json.dumps(k) + ": " + dumps(v, inner) for k, v in o.items()]
        return "{\n" + ",\n".join(fields) + "\n" + indent + "}"
    if isinstance(o, list) and any(isinstance(v, (dict, list)) for v in o):
        return "[\n" + ",\n".join(inner + dumps(v, inner) for v in o) + "\n" + indent + "]"
    return json.dumps(o, ensure_ascii=False, separators=(", ", ": "))



def write(out, files):
    """Writes {relative path: template} below `out` (resources/ by default)."""
    for rel, obj in files.items():
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(dumps(obj) + "\n")


def resources_dir():
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
