#!/usr/bin/python3
"""Writes content/scenes/gunSelection.json, the sniper hub: the menu page, the mission list and the
rifle armoury. The number of missions comes from content/sniper_missions.json, whose titles, briefings
and pictures the game reads at run time; the rifles are listed here.

Run it from anywhere: /usr/bin/python3 scripts/make_sniper_hub.py
"""
import json
import random
from pathlib import Path

import make_sniper
from art import rifles
from art.guns import slug

ROOT = Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"

WHITE = [1, 1, 1, 1]
DIM = [0.78, 0.8, 0.86, 1]
GOLD = [1.0, 0.82, 0.2, 1]
BLUE = [0.15, 0.42, 0.78, 1]
GREY = [0.3, 0.32, 0.36, 1]
GREEN = [0.2, 0.62, 0.3, 1]
ORANGE = [0.93, 0.52, 0.1, 1]
RED = [0.78, 0.2, 0.18, 1]
BAR = [0.09, 0.11, 0.15, 0.94]
PAGE = [0.07, 0.09, 0.13, 1]
SHADE = [0.02, 0.03, 0.05, 0.82]
CARD = [0.11, 0.14, 0.2, 1]

# name, price, stats (range, power, reload, aim, zoom, stability) from 0 to 100, model colours
RIFLES = [
    ("NIGHT HAWK", 0, [55, 45, 60, 50, 40, 55], [0.45, 0.52, 0.45, 1]),
    ("GHOST M2", 1000, [65, 55, 50, 60, 55, 50], [0.62, 0.56, 0.42, 1]),
    ("VIPER LR", 1500, [72, 62, 45, 66, 62, 58], [0.4, 0.45, 0.56, 1]),
    ("FALCON X", 3000, [80, 70, 55, 72, 70, 62], [0.66, 0.6, 0.48, 1]),
    ("TITAN .50", 5000, [88, 92, 30, 70, 80, 48], [0.42, 0.43, 0.45, 1]),
    ("PHANTOM S", 8000, [95, 85, 65, 90, 95, 80], [0.3, 0.35, 0.5, 1]),
]
RACK_SIZE = 2.6  # a rifle's model on the rack, whose own scale halves it
STATS = ["RANGE", "POWER", "RELOAD", "AIM", "ZOOM", "STABILITY"]
STAT_FIELDS = [("range", "rangeSlider"), ("power", "powerSlider"), ("reload", "reloadSlider"),
               ("aim", "aimSlider"), ("slider1Float", "slider1"), ("slider2Float", "slider2")]
VIDEO_CASH = 500  # what a rewarded video watched to the end pays into "playerCash"
PICTURE = (480, 270)  # a mission's picture in the list, in the pictures' own 16:9
# The hub is laid out for 1280 x 720 and scaled to fit the screen; on a wider or taller screen the
# layers and bars stretch to its edges, the corner buttons keep to their corners and the rest stays
# round the middle.
DESIGN = (1280, 720)
WIDEST = 1800  # the skyline spans a screen this wide at the design height (21:9 and a little more)
FILL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}


def rect(position, size, **more):
    r = {"position": list(position), "size": list(size)}
    r.update(more)
    return r


def image(name, position, size, color, children=None, **obj):
    fields = {"color": color, "raycastTarget": obj.pop("catch", False)}
    if "sprite" in obj:
        fields["sprite"] = obj.pop("sprite")
    o = {"name": name, "rect": rect(position, size), "components": [{"type": "Image", "fields": fields}]}
    o.update(obj)
    if children:
        o["children"] = children
    return o


def text(name, position, size, words, font=24, color=WHITE, align=None, **obj):
    fields = {"text": words, "fontSize": font, "color": color}
    if align:
        fields["alignment"] = align
    o = {"name": name, "rect": rect(position, size), "components": [{"type": "Text", "fields": fields}]}
    o.update(obj)
    return o


def button(name, position, size, label, bindings, color=BLUE, font=22, **obj):
    o = {"use": "Button", "name": name, "position": [position[0], position[1], 0],
         "overrides": {"Label/Text.text": label, "Label/Text.fontSize": font,
                       "RectTransform.sizeDelta": list(size), "Image.color": color,
                       "Button.onClick": bindings}}
    o.update(obj)
    return o


def on(op, target="#screen:menuManager", arg=None):
    b = {"target": target, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def panel(name, color, children, **obj):
    """A full-screen layer: it covers (and takes the presses of) everything beneath it, whatever the
    screen's shape."""
    o = image(name, (0, 0), DESIGN, color, children, catch=True, **obj)
    o["rect"] = dict(FILL)
    return o


def to_side(b):
    """Hangs a button of a bar from the nearer end of the bar instead of its middle."""
    side = -1 if b["position"][0] < 0 else 1
    b["position"][0] -= side * DESIGN[0] / 2
    anchor = [0 if side < 0 else 1, 0.5]
    b["overrides"]["RectTransform.anchorMin"] = anchor
    b["overrides"]["RectTransform.anchorMax"] = anchor
    return b


def popup(name, size, children, **obj):
    return panel(name, SHADE, [image("Panel", (0, 0), size, CARD, children, catch=True)], active=False, **obj)


def top_bar(title, left, right, title_x=0):
    """A bar across the top of the screen: its buttons keep to its ends."""
    bar = image("Bar", (0, 0), (DESIGN[0], 76), BAR)
    bar["rect"] = dict(FILL)
    return {"name": "TopBar", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "position": [0, -38], "size": [0, 76]},
            "children": [bar, text("Title", (title_x, 0), (400, 60), title, 34)]
            + [to_side(b) for b in left + right]}


def balances():
    """The sniper balances, drawn over whichever page is up, so one CoinsManager keeps them."""
    return {"name": "Balances", "rect": rect((440 - DESIGN[0] / 2, -38), (400, 60), anchorMin=[1, 1], anchorMax=[1, 1]),
            "children": [
        {"name": "CoinsBox", "rect": rect((-95, 0), (180, 60)), "children": [
            image("CoinIcon", (-70, 0), (30, 30), WHITE, sprite="coin"),
            text("Coins", (25, 0), (150, 44), "0 Coins", 22, align="left", id="coins")]},
        {"name": "CashBox", "rect": rect((100, 0), (190, 60)), "children": [
            image("CashIcon", (-75, 0), (30, 30), WHITE, sprite="cash"),
            text("Cash", (20, 0), (160, 44), "0 Cash", 22, align="left", id="cash")]},
    ]}


def skyline(width, height, centre_y, seed):
    """Dark blocks of a city at night with a few lit windows, across `width`, standing on the bottom
    of a band `height` tall around `centre_y`."""
    rnd = random.Random(seed)
    blocks, x, n = [], -width / 2, 0
    while x < width / 2 - 10:
        bw = min(rnd.uniform(34, 90), width / 2 - x)
        bh = rnd.uniform(0.25, 0.75) * height
        shade = 0.02 + 0.04 * rnd.random()
        windows = [image("Window%d" % k, (rnd.uniform(-bw / 3, bw / 3), rnd.uniform(-bh / 3, bh / 3)), (6, 8),
                         [1.0, 0.85, 0.45, 1]) for k in range(rnd.randint(1, 4))]
        blocks.append(image("Block%d" % n, (x + bw / 2, centre_y - height / 2 + bh / 2), (bw, bh),
                            [shade, shade, shade + 0.03, 1], windows))
        x += bw + rnd.uniform(0, 8)
        n += 1
    return blocks


# ---- the night picture of each mission ------------------------------------------------------------

def mission_picture(i, title_id):
    """The detail picture the list shows: the mission's own picture in its own proportions, nothing
    drawn over it, and the mission's title just above it."""
    w, h = PICTURE
    return {"name": "Picture%d" % i, "id": "pic%d" % i, "active": False, "rect": rect((0, 0), (w, h)),
            "components": [{"type": "Image", "fields": {"color": WHITE, "sprite": "sniper/mission%02d" % (i + 1),
                                                        "raycastTarget": False}}],
            "children": [text("Title", (0, h / 2 + 22), (w, 34), "MISSION %d" % (i + 1), 24, id=title_id)]}


# ---- the three layers -----------------------------------------------------------------------------

def armoury():
    g = "#rack:gunSelection"
    borders = []
    for i, (name, *_rest) in enumerate(RIFLES):
        x = -470 + (i % 2) * 150
        y = 150 - (i // 2) * 76
        # The rifle's picture over its name, both on the button, which takes the press.
        select = button("ButtonSelect %d" % i, (0, 0), (130, 64), name, [on("ButtonSelect", g, i)], font=14)
        select["overrides"]["Label/RectTransform.anchorMax"] = [1, 0.38]
        select["children"] = [image("Picture", (0, 11), (96, 40), WHITE, sprite="gun_" + slug(name))]
        borders.append({"name": "Rifle %d" % i, "rect": rect((x, y), (140, 72)), "children": [
            image("Border", (0, 0), (140, 72), GOLD, id="border%d" % i, active=False), select]})
    stats = []
    for k, label in enumerate(STATS):
        y = 150 - k * 44
        stats.append(text("Stat %s" % label, (330, y + 14), (260, 20), label, 15, DIM, align="left"))
        stats.append({"name": "%sBar" % label.title(), "id": "stat%d" % k, "rect": rect((330, y - 6), (260, 22)),
                      "components": [{"type": "Slider", "fields": {"minValue": 0, "maxValue": 100,
                                                                  "interactable": False}}]})
    left = [button("levelManagerTrue Armoury", (-560, 0), (150, 52), "< MISSIONS", [on("levelManagerTrue")], GREY, 18)]
    return {"name": "Armoury", "rect": dict(FILL), "children": [
        top_bar("ARMOURY", left, []),
        image("RackShade", (-400, 75), (380, 240), [0.05, 0.07, 0.1, 0.85]),
        text("Pick", (-400, 215), (360, 30), "CHOOSE YOUR RIFLE", 20, GOLD),
        *borders,
        text("GunName", (0, 230), (500, 56), "", 40, id="gunName"),
        button("toggleLeft", (-150, -75), (56, 56), "\ue408", [on("toggleLeft", g)], GREY, 34),
        button("toggleRight", (150, -75), (56, 56), "\ue409", [on("toggleRight", g)], GREY, 34),
        text("DragHint", (0, -75), (260, 24), "DRAG THE RIFLE TO TURN IT", 13, DIM),
        image("StatsShade", (370, 60), (360, 300), [0.05, 0.07, 0.1, 0.85]),
        *stats,
        # the price and lock of a rifle not owned, the play button of one owned
        image("Lock", (-60, -150), (70, 70), [0.05, 0.05, 0.07, 0.85], [
            image("Padlock", (0, 0), (56, 56), WHITE, sprite="lock")], id="lock", active=False),
        {"name": "Price", "id": "price", "active": False, "rect": rect((80, -150), (180, 56)), "children": [
            image("Tag", (0, 0), (180, 56), [0.12, 0.3, 0.16, 1]),
            text("Amount", (0, 0), (170, 50), "0", 26, id="priceTag")]},
        button("offerGun", (380, -150), (260, 70), "BUY RIFLE", [on("offerGun", g)], GREEN, 26,
               id="buy", active=False),
        button("watchVideoToUnlock", (380, -235), (260, 56), "WATCH VIDEO TO UNLOCK",
               [on("watchVideoToUnlock", g)], [0.55, 0.3, 0.75, 1], 17, id="video", active=False),
        button("selectGun", (380, -150), (260, 70), "PLAY MISSION", [on("selectGun", g)], ORANGE, 28, id="play"),
    ]}


def level_panel(count):
    lm = "#levels:levelManager"
    grid = []
    lock_ids, button_ids, highlight_ids = [], [], []
    for i in range(count):
        col, row = i % 5, i // 5
        x, y = -545 + col * 100, 185 - row * 96
        grid.append({"name": "Slot %d" % (i + 1), "rect": rect((x, y), (90, 86)), "children": [
            image("Highlight", (0, 0), (90, 86), GOLD, id="sel%d" % i, active=False),
            button("missionSelectButton %d" % i, (0, 0), (80, 76), str(i + 1),
                   [on("missionSelectButton", lm, i)], BLUE, 30, id="m%d" % i),
            image("Lock", (0, 0), (80, 76), [0.03, 0.03, 0.05, 0.6], id="lock%d" % i)]})
        lock_ids.append("#lock%d" % i)
        button_ids.append("#m%d" % i)
        highlight_ids.append("#sel%d" % i)
    pictures = [mission_picture(i, "title%d" % i) for i in range(count)]
    left = [button("levelManagerFalse", (-560, 0), (140, 52), "< MENU", [on("levelManagerFalse")], GREY, 18),
            button("ShowRewardedVideo List", (-385, 0), (180, 52), "FREE CASH", [on("ShowRewardedVideo", lm)], GREEN, 18)]
    right = [
        button("SoundOFFF", (-215, 0), (120, 52), "SOUND ON", [on("SoundOFFF", lm)], GREEN, 17, id="lmSoundOn"),
        button("SoundOnn", (-215, 0), (120, 52), "SOUND OFF", [on("SoundOnn", lm)], GREY, 17, id="lmSoundOff",
               active=False),
    ]
    return panel("LevelPanel", PAGE, [
        top_bar("SELECT MISSION", left, right, 60),
        text("ListHeader", (-345, 250), (500, 30), "%d MISSIONS" % count, 20, GOLD),
        *grid,
        {"name": "Detail", "rect": rect((300, 97), PICTURE), "children": pictures},
        image("BriefingCard", (300, -125), (560, 150), CARD, [
            text("Header", (0, 55), (520, 26), "BRIEFING", 16, GOLD, align="left"),
            text("Briefing", (0, -10), (520, 100), "", 20, align="topLeft", id="briefing")]),
        button("unlockAllLevel", (-345, -300), (240, 56), "UNLOCK ALL", [on("unlockAllLevel", lm)], GREY, 20),
        button("ShowPrivacypolicy", (-90, -300), (200, 56), "PRIVACY", [on("ShowPrivacypolicy", lm)], GREY, 20),
        button("armouryNext", (440, -260), (280, 70), "NEXT >",
               [on("menuPanelFalse"), on("levelManagerFalse")], ORANGE, 28),
    ], id="levels", active=False, components_extra=[{"type": "levelManager", "fields": {
        "buttons": button_ids, "lockImage": lock_ids, "missions": ["#pic%d" % i for i in range(count)],
        "selectedButtons": highlight_ids, "missionText": "#briefing:Text", "videoCashReward": VIDEO_CASH,
        "SoundOn": "#lmSoundOn", "SoundOff": "#lmSoundOff"}}])


def menu_page():
    stars = []
    for i in range(5):
        stars.append(button("rateUsButton %d" % i, (-160 + i * 80, 40), (64, 64), "\ue838", [on("rateUsButton", arg=i)],
                            GREY, 34))
    good = ["#good%d" % i for i in range(5)]
    bad = ["#bad%d" % i for i in range(5)]
    # The lit stars of each answer sit in its panel, over the star buttons, and let presses through.
    def lit(name, i, color):
        return image("%s%d" % (name, i), (-160 + i * 80, 130), (64, 64), color,
                     [text("Star", (0, 0), (64, 64), "*", 34, [0.1, 0.1, 0.1, 1])], id="%s%d" % (name.lower(), i),
                     active=False)
    lit_good = [lit("Good", i, GOLD) for i in range(5)]
    lit_bad = [lit("Bad", i, [0.9, 0.45, 0.2, 1]) for i in range(5)]
    left = [button("menuPanelTrue", (-560, 0), (140, 52), "< MODES", [on("menuPanelTrue")], GREY, 18)]
    horizon = image("Horizon", (0, 0), (DESIGN[0], 320), [0.08, 0.11, 0.2, 1])
    horizon["rect"] = {"anchorMin": [0, 0], "anchorMax": [1, 0], "position": [0, 160], "size": [0, 320]}
    # The city stands on the bottom of the screen, as wide as the widest screen.
    city = {"name": "Skyline", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "position": [0, 165],
                                        "size": [WIDEST, 330]},
            "children": skyline(WIDEST, 330, 0, 7)}
    menu = panel("MenuPanel", PAGE, [
        horizon,
        image("Moon", (560, 50), (72, 72), [0.93, 0.94, 1, 1], sprite="moon"),
        city,
        top_bar("SNIPER STRIKE", left, []),
        text("Welcome", (-330, 210), (520, 30), "WELCOME, AGENT", 20, GOLD, align="left"),
        text("PlayerName", (-330, 170), (520, 44), "AGENT", 34, align="left", id="playerName"),
        button("openNamePanel", (-450, 115), (280, 48), "CHANGE NAME", [on("openNamePanel")], GREY, 18),
        text("CurrencyLabel", (330, 210), (360, 26), "COMMANDO COINS", 16, DIM),
        text("InGameCurreny", (330, 175), (360, 40), "0", 30, GOLD, id="currency"),
        button("levelManagerTrue", (0, 20), (360, 84), "MISSIONS", [on("levelManagerTrue")], ORANGE, 34),
        button("ShowRewardedVideo", (0, -80), (360, 60), "WATCH VIDEO FOR CASH", [on("ShowRewardedVideo")], GREEN, 20),
        button("openRateUsPanel", (-190, -170), (170, 56), "RATE US", [on("openRateUsPanel")], BLUE, 20),
        button("exitPanelTrue", (190, -170), (170, 56), "EXIT", [on("exitPanelTrue")], RED, 20),
    ], id="menuPanel")
    name = popup("NamePanel", (560, 300), [
        text("Title", (0, 100), (500, 40), "YOUR CALL SIGN", 28),
        {"name": "NameField", "id": "nameField", "rect": rect((0, 10), (420, 60)),
         "components": [{"type": "Image", "fields": {"color": [0.05, 0.06, 0.09, 1]}},
                        {"type": "InputField", "fields": {"characterLimit": 16}}]},
        button("eneterName", (0, -90), (220, 60), "OK", [on("eneterName")], ORANGE, 26),
    ], id="namePanel")
    rate = popup("RateUsPanel", (620, 380), [
        text("Title", (0, 140), (560, 40), "ENJOYING THE GAME?", 28),
        *stars,
        image("GoodPanel", (0, -90), (560, 110), [0, 0, 0, 0], [
            *lit_good,
            text("Words", (0, 25), (540, 30), "THANK YOU, AGENT!", 22, GOLD),
            button("openLink", (0, -25), (260, 48), "RATE ON THE STORE",
                   [on("openLink", arg="market://details?id=com.studio.commandosniper")], GREEN, 18)],
              id="goodPanel", active=False),
        image("BadPanel", (0, -90), (560, 110), [0, 0, 0, 0], [
            *lit_bad,
            text("Words", (0, 25), (540, 30), "TELL US WHAT TO MAKE BETTER", 20, DIM),
            button("SendEmail", (0, -25), (260, 48), "SEND FEEDBACK", [on("SendEmail")], BLUE, 18)],
              id="badPanel", active=False),
        button("closeRateUsPanel", (270, 150), (56, 56), "\ue5cd", [on("closeRateUsPanel")], GREY, 24),
    ], id="rateUs")
    leave = popup("ExitPanel", (520, 260), [
        text("Title", (0, 60), (480, 40), "LEAVE THE GAME?", 30),
        button("gameExit", (-110, -50), (180, 60), "YES", [on("gameExit")], RED, 24),
        button("exitPanelFalse", (110, -50), (180, 60), "NO", [on("exitPanelFalse")], GREY, 24),
    ], id="exitPanel")
    return [menu], [name, rate, leave], good, bad


def buy_panel():
    g = "#rack:gunSelection"
    return popup("BuyPanel", (560, 340), [
        text("Title", (0, 120), (500, 40), "BUY THIS RIFLE?", 30),
        text("For", (-40, 55), (200, 40), "PRICE", 22, DIM),
        text("CashText", (70, 55), (200, 44), "0", 32, GOLD, id="gunCash"),
        text("NotEnoughCash", (0, 5), (520, 30), "NOT ENOUGH CASH", 22, [1, 0.4, 0.35, 1], id="notEnough",
             active=False),
        button("buyYes", (-120, -60), (200, 60), "YES", [on("buyYes", g)], GREEN, 24),
        button("buyNo", (120, -60), (200, 60), "NO", [on("buyNo", g)], GREY, 24),
        button("watchVideoForCash", (0, -135), (360, 50), "WATCH VIDEO FOR %d CASH" % VIDEO_CASH,
               [on("watchVideoForCash", g)], [0.55, 0.3, 0.75, 1], 17),
        button("closeButtonFunc", (245, 135), (50, 50), "\ue5cd", [on("closeButtonFunc", g)], GREY, 22),
    ], id="buyPanel")


def loading_screens():
    mission = panel("Loading", [0.03, 0.04, 0.06, 1], [
        text("Title", (0, 60), (700, 60), "LOADING MISSION", 44),
        {"name": "Progress", "id": "progress", "rect": rect((0, -40), (700, 30)),
         "components": [{"type": "Slider", "fields": {"interactable": False}}]},
        {"use": "templates/ambient.json#LoadingCircle", "name": "LoadingCircle", "position": [0, -130, 0]},
    ], id="loading", active=False)
    cover = panel("LoadingCover", [0.02, 0.03, 0.05, 1], [
        image("Scope", (0, 40), (220, 220), [0.12, 0.14, 0.18, 1], [
            image("Lens", (0, 0), (180, 180), [0.05, 0.07, 0.1, 1]),
            image("CrossH", (0, 0), (180, 3), [0.9, 0.2, 0.2, 1]),
            image("CrossV", (0, 0), (3, 180), [0.9, 0.2, 0.2, 1])]),
        text("Title", (0, -120), (800, 60), "SNIPER STRIKE", 46),
        text("Hint", (0, -175), (800, 30), "STEADY YOUR AIM...", 20, DIM),
        {"use": "templates/ambient.json#LoadingCircle", "name": "LoadingCircle", "position": [0, -240, 0]},
    ], id="cover", active=False)
    return mission, cover


def rack():
    # Each rifle's model turned side on (its barrel along the rack's +x), centred on the rack.
    models = []
    for i, (name, *_rest) in enumerate(RIFLES):
        middle = (rifles.muzzle(i) + rifles.BUTT) / 2
        models.append({"name": "Rifle%d" % i, "active": i == 0, "children": [
            {"name": "Model", "position": [round(-middle * RACK_SIZE, 3), 0, 0], "rotation": [0, 90, 0],
             "scale": [RACK_SIZE] * 3,
             "components": [{"type": "MeshRenderer", "fields": {"model": "models/guns/%s.glb" % slug(name)}}]}]})
    fields = {
        "GunsName": [r[0] for r in RIFLES],
        "GunName": "#gunName:Text",
        "borderButtons": ["#border%d" % i for i in range(len(RIFLES))],
        "lockImage": "#lock", "cashImage": "#price", "buyButton": "#buy", "watchVideoButton": "#video",
        "playButton": "#play", "buyPanel": "#buyPanel", "cashText": "#gunCash:Text",
        "loadingScreen": "#loading", "slider": "#progress:Slider",
        "prices": [r[1] for r in RIFLES], "priceLabel": "#priceTag:Text", "notEnoughCash": "#notEnough", "videoCash": VIDEO_CASH,
    }
    for k, (stat_field, bar_field) in enumerate(STAT_FIELDS):
        fields[stat_field] = [float(r[2][k]) for r in RIFLES]
        fields[bar_field] = "#stat%d:Slider" % k
    return {"name": "RifleRack", "id": "rack", "position": [0, 1.25, -6.2], "rotation": [0, -15, 0],
            "scale": [0.5, 0.5, 0.5],
            "components": [{"type": "gunSelection", "fields": fields}, {"type": "gunRotator"}],
            "children": models}


def scene():
    # The mission scene's rig carries one rifle per rack entry (its controller picks entry "gunSelected").
    if len(RIFLES) != make_sniper.RIFLES:
        raise SystemExit("the rack has %d rifles and the mission rig %d" % (len(RIFLES), make_sniper.RIFLES))
    missions = json.loads((CONTENT / "sniper_missions.json").read_text())["missions"]
    menu, popups, good, bad = menu_page()
    levels = level_panel(len(missions))
    extra = levels.pop("components_extra")
    levels["components"].extend(extra)
    mission_loading, cover = loading_screens()
    canvas = {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"designSize": list(DESIGN)}}], "children": [
        {"use": "templates/ambient.json#GunDragArea", "name": "GunDragArea", "overrides": {"dragCode.gun": "#rack"}},
        armoury(), *menu, levels, balances(), *popups, buy_panel(), mission_loading, cover]}
    screen = {"name": "gunSelection", "id": "screen", "components": [
        {"type": "menuManager", "fields": {
            "InGameCurreny": "#currency:Text", "menuPanel": "#menuPanel", "levelManager": "#levels",
            "namePanel": "#namePanel", "playerName": "#playerName:Text", "nameInputFeild": "#nameField:InputField",
            "loadingScreen": "#cover", "goodPanel": "#goodPanel", "badPanel": "#badPanel",
            "buttonsGood": good, "buttonsBad": bad, "rateUsPanel": "#rateUs", "exitPanel": "#exitPanel",
            "videoCashReward": VIDEO_CASH}},
        {"type": "CoinsManager", "fields": {"coinsText": "#coins:Text", "cashText": "#cash:Text"}},
    ]}
    return {
        "scene": "gunSelection",
        "uses": ["templates/ui.json"],
        "objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -10],
             "components": [{"type": "Camera", "fields": {"clearColor": [0.06, 0.08, 0.12, 1]}}]},
            {"name": "Sun", "rotation": [35, 20, 0], "components": [{"type": "Light", "fields": {"type": "directional", "intensity": 1.1}}]},
            rack(), canvas, screen],
    }


def main():
    out = CONTENT / "scenes" / "gunSelection.json"
    out.write_text(json.dumps(scene(), indent=1) + "\n")
    print("wrote", out.relative_to(ROOT))


if __name__ == "__main__":
    main()
