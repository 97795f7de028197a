#!/usr/bin/env python3
"""Writes the menu panels of the gameplay scene and the splash screen as widget templates in
resources/Game/. The character selection (PlayerSelection.json) and the store (Store.json) are
authored by hand and not written here. Run from the repository root after changing a layout:
    python3 tools/panels/make_panels.py
The files it writes are committed; the game reads only them."""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "Game")

INK = [1, 1, 1]
DIM = [0.02, 0.03, 0.06, 0.72]
WINDOW = [0.11, 0.13, 0.21, 1]  # opaque: nothing behind a dialogue shows through it
GREEN = [0.18, 0.62, 0.3]
BLUE = [0.2, 0.42, 0.78]
ORANGE = [0.86, 0.5, 0.16]
GREY = [0.36, 0.38, 0.46]
RED = [0.72, 0.22, 0.24]
GOLD = [1.0, 0.8, 0.25]


def rect(anchor=(0.5, 0.5), offset=(0, 0), size=(100, 100), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"anchorMin": [0, 0], "anchorMax": [1, 1], "offset": [0, 0], "size": [0, 0]}
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "offset": list(offset), "size": list(size),
            "pivot": list(pivot)}


def obj(name, components=(), children=(), active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def image(color, r, raycast=True, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    c.update(r)
    c.update(extra)
    return c


def text(name, value, font, r, color=INK, align="MiddleCenter"):
    c = {"type": "Text", "text": value, "fontSize": font, "color": color, "alignment": align, "raycastTarget": False}
    c.update(r)
    return obj(name, [c])


def button(name, label, color, r, font=30, highlight=False):
    children = []
    if highlight:  # child 0: the highlight shown around a chosen option
        children.append(obj("Highlight", [image(GOLD + [1], rect(stretch=True), raycast=False,
                                                size=[0, 0])], active=False))
        children[-1]["components"][0].update({"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [10, 10]})
        children.append(obj("Face", [image(color, rect(stretch=True), raycast=False)]))
    children.append(text("Label", label, font, rect(stretch=True)))
    return obj(name, [image(color, r), dict({"type": "Button"}, **r)], children)


def slider(name, lo, hi, r):
    s = {"type": "Slider", "minValue": lo, "maxValue": hi, "wholeNumbers": True, "value": lo, "color": BLUE}
    s.update(r)
    return obj(name, [image([0.2, 0.22, 0.3], r), s])


def backdrop(order=0):
    extra = {"sortingOrder": order} if order else {}
    return image([0.04, 0.06, 0.12, 0.86], rect(stretch=True), **extra)


def overlay(name, title, width, height, children, order):
    window = obj("Window", [image(WINDOW, rect(size=(width, height)))],
                 [text("Title", title, 52, rect((0.5, 1), (0, -24), (width - 40, 70), (0.5, 1)))] + children)
    return obj(name, [image(DIM, rect(stretch=True), sortingOrder=order)], [window], active=False)


def main_menu():
    col = [("PlayButton", "PLAY", GREEN, 36), ("CharactersButton", "CHARACTERS", BLUE, -56),
           ("SettingsButton", "SETTINGS", GREY, -148)]
    big = [button(n, l, c, rect(offset=(0, y), size=(420, 80)), font=38) for n, l, c, y in col]
    row = [("ShareButton", "SHARE"), ("RateButton", "RATE"), ("MoreGamesButton", "MORE GAMES"),
           ("LeaderboardButton", "LEADERBOARD"), ("RemoveAdsButton", "REMOVE ADS"),
           ("RestoreButton", "RESTORE"), ("PrivacyButton", "PRIVACY"), ("ResetButton", "RESET")]
    # Two rows of four, so the row fits a 4:3 window.
    small = [button(n, l, GREY, rect((0.5, 0), (-240 + (i % 4) * 160, 136 - (i // 4) * 56), (150, 52)), font=18)
             for i, (n, l) in enumerate(row)]
    social = [button(n, l, c, rect((0.5, 0), (-170 + i * 170, 22), (160, 44)), font=18)
              for i, (n, l, c) in enumerate([("FacebookButton", "FACEBOOK", [0.23, 0.35, 0.6]),
                                             ("YoutubeButton", "YOUTUBE", [0.75, 0.16, 0.16]),
                                             ("InstagramButton", "INSTAGRAM", [0.6, 0.25, 0.55])])]
    settings = overlay("SettingsScreen", "SETTINGS", 620, 420, [
        text("MusicLabel", "MUSIC", 28, rect((0.5, 0.5), (-200, 70), (160, 40)), align="MiddleLeft"),
        slider("MusicSlider", 0, 1, rect((0.5, 0.5), (70, 70), (340, 28))),
        text("SFXLabel", "EFFECTS", 28, rect((0.5, 0.5), (-200, -10), (160, 40)), align="MiddleLeft"),
        slider("SFXSlider", 0, 1, rect((0.5, 0.5), (70, -10), (340, 28))),
        button("SaveButton", "SAVE", GREEN, rect((0.5, 0), (-130, 50), (220, 70), (0.5, 0))),
        button("DiscardButton", "CANCEL", GREY, rect((0.5, 0), (130, 50), (220, 70), (0.5, 0))),
    ], 50)
    for s in settings["children"][0]["children"]:
        if s["name"] in ("MusicSlider", "SFXSlider"):
            for c in s["components"]:
                if c["type"] == "Slider":
                    c["wholeNumbers"] = False
                    c["value"] = 1
    settings["components"].append({"type": "LMF_GameSettings", "MusicSlider": "Window/MusicSlider",
                                   "SFXSlider": "Window/SFXSlider", "SaveButton": "Window/SaveButton",
                                   "DiscardButton": "Window/DiscardButton"})
    exit_screen = overlay("ExitScreen", "LEAVE THE GAME?", 560, 320, [
        text("Message", "Your progress is saved.", 26, rect(offset=(0, 20), size=(500, 40))),
        button("YesButton", "QUIT", RED, rect((0.5, 0), (-120, 40), (200, 70), (0.5, 0))),
        button("NoButton", "STAY", GREEN, rect((0.5, 0), (120, 40), (200, 70), (0.5, 0))),
    ], 50)
    controls = [
        ("PlayButton", "PlayGame"), ("CharactersButton", "PlayerSelection"), ("SettingsButton", "OpenSettingsScreen"),
        ("ExitButton", "OpenExitScreen"), ("ShareButton", "ShareGame"), ("RateButton", "RateGame"),
        ("MoreGamesButton", "OpenMoreGames"), ("LeaderboardButton", "ShowLeaderBoard"),
        ("RemoveAdsButton", "RemoveAds"), ("RestoreButton", "RestorePurchases"), ("PrivacyButton", "PrivacyDialogue"),
        ("ResetButton", "ResetGame"), ("FacebookButton", "Facebook"), ("YoutubeButton", "Youtube"),
        ("InstagramButton", "Instagram"), ("ExitScreen/Window/YesButton", "ExitGame"),
        ("ExitScreen/Window/NoButton", "CloseExitScreen"),
        ("/ModeSelection/ArcadeButton", "ArcadeGame"), ("/ModeSelection/CustomButton", "CustomGame"),
    ]
    menu = {
        "type": "LMF_MainMenu",
        "ShareMessage": "Unlock every tile, hide in the safe zones and escape before the Neighbor catches you. Can you beat my level?",
        "SettingsScreen": "SettingsScreen", "ExitScreen": "ExitScreen",
        "controls": [{"button": b, "action": a} for b, a in controls],
    }
    # The STORE button is an LMF_Demo hook: it opens the coin store without stopping time.
    store = {"type": "LMF_Demo", "controls": [{"button": "StoreButton", "action": "OpenStore"}]}
    return obj("MainMenu", [backdrop(), menu, store], [
        # The top strip is left to the menu's banner ad.
        text("Title", "TILECHASE", 96, rect((0.5, 1), (0, -100), (900, 110), (0.5, 1)), color=GOLD),
        text("Subtitle", "Unlock every tile. Escape the Neighbor.", 28, rect((0.5, 1), (0, -208), (900, 40), (0.5, 1))),
        *big, *small, *social,
        # The player's coins and level, kept up to date by MenuWallet.
        obj("Wallet", [image([0.02, 0.03, 0.06, 0.75], rect((0, 1), (24, -172), (170, 64), (0, 1)), raycast=False),
                       {"type": "MenuWallet"}], [
            text("Coins", "0", 22, rect((0, 1), (12, -4), (150, 28), (0, 1)), color=GOLD, align="MiddleLeft"),
            text("Level", "LEVEL 1", 22, rect((0, 0), (12, 4), (150, 28), (0, 0)), align="MiddleLeft"),
        ]),
        button("ExitButton", "EXIT", RED, rect((1, 1), (-24, -110), (120, 52), (1, 1)), font=22),
        button("StoreButton", "STORE", [0.85, 0.62, 0.12], rect((0, 1), (24, -110), (160, 52), (0, 1)), font=22),
        settings, exit_screen,
    ])


def mode_selection():
    return obj("ModeSelection", [backdrop()], [
        text("Title", "CHOOSE A MODE", 64, rect((0.5, 1), (0, -100), (900, 90), (0.5, 1))),
        button("ArcadeButton", "ARCADE", GREEN, rect(offset=(-230, 0), size=(400, 220)), font=48),
        text("ArcadeHint", "Level by level, side drawn at random", 22, rect(offset=(-230, -140), size=(420, 36))),
        button("CustomButton", "CUSTOM", ORANGE, rect(offset=(230, 0), size=(400, 220)), font=48),
        text("CustomHint", "Your side, difficulty, runners and map", 22, rect(offset=(230, -140), size=(420, 36))),
        button("BackButton", "BACK", GREY, rect((0, 0), (24, 24), (180, 64), (0, 0)), font=28),
    ], active=False)


def custom_setup():
    side = [button(n, l, c, rect(offset=(-110 + i * 220, 140), size=(200, 70)), font=28, highlight=True)
            for i, (n, l, c) in enumerate([("RunnerButton", "RUNNER", BLUE), ("NeighborButton", "NEIGHBOR", RED)])]
    diff = [button("Difficulty%d" % (i + 1), l, GREY, rect(offset=(-220 + i * 160, 45), size=(140, 64)), font=24,
                   highlight=True) for i, l in enumerate(["EASY", "NORMAL", "HARD", "EXPERT"])]
    controller = {
        "type": "GameSelection",
        "mapSizeSlider": "MapSizeSlider", "runnerCountSlider": "RunnerCountSlider",
        "mapSizeTxt": "MapSizeText", "runnterCountTxt": "RunnerCountText",
        "playerTypeButton": ["RunnerButton", "NeighborButton"],
        "difficultyButton": ["Difficulty1", "Difficulty2", "Difficulty3", "Difficulty4"],
        "controls": [{"button": "RunnerButton", "action": "SelectPlayerType:1"},
                     {"button": "NeighborButton", "action": "SelectPlayerType:2"}]
                    + [{"button": "Difficulty%d" % i, "action": "SelectDifficulty:%d" % i} for i in range(1, 5)]
                    + [{"button": "StartButton", "action": "PlayCustomGame"}, {"button": "BackButton", "action": "Back"}],
    }
    return obj("CustomGameSelection", [backdrop(), controller], [
        text("Title", "CUSTOM MATCH", 56, rect((0.5, 1), (0, -96), (900, 70), (0.5, 1))),
        text("SideLabel", "SIDE", 26, rect(offset=(-385, 140), size=(170, 40)), align="MiddleLeft"),
        *side,
        text("DifficultyLabel", "DIFFICULTY", 26, rect(offset=(-385, 45), size=(170, 40)), align="MiddleLeft"),
        *diff,
        text("RunnersLabel", "RUNNERS", 26, rect(offset=(-385, -45), size=(170, 40)), align="MiddleLeft"),
        slider("RunnerCountSlider", 1, 10, rect(offset=(-10, -45), size=(520, 28))),
        text("RunnerCountText", "1", 34, rect(offset=(330, -45), size=(140, 44)), color=GOLD),
        text("MapSizeLabel", "MAP SIZE", 26, rect(offset=(-385, -125), size=(170, 40)), align="MiddleLeft"),
        slider("MapSizeSlider", 1, 5, rect(offset=(-10, -125), size=(520, 28))),
        text("MapSizeText", "SMALL", 34, rect(offset=(330, -125), size=(140, 44)), color=GOLD),
        button("StartButton", "START", GREEN, rect((0.5, 0), (0, 30), (360, 90), (0.5, 0)), font=44),
        button("BackButton", "BACK", GREY, rect((0, 0), (24, 24), (180, 64), (0, 0)), font=28),
    ], active=False)


def interface():
    return obj("Interface", [{
        "type": "LMF_InterfaceController", "DontOverrideActivation": False,
        "MainMenu": "MainMenu", "GameSelectionM": "ModeSelection", "PlayerSelection": "PlayerSelection",
        "GamePlay": "GamePlay", "CustomGameSelection": "CustomGameSelection",
        # The character selection's BACK is bound by its own controller (LMF_PlayerSelection).
        "controls": [{"button": "/ModeSelection/BackButton", "action": "BackMainMenuFromMode"}],
    }])


def splash():
    return obj("SplashScreen", [image([0.04, 0.06, 0.12, 1], rect(stretch=True)),
                                {"type": "LMF_SplashScreen", "WaitTime": 3}], [
        text("Title", "TILECHASE", 120, rect(offset=(0, 40), size=(1000, 150)), color=GOLD),
        text("Subtitle", "a chase over a grid of floor tiles", 30, rect(offset=(0, -60), size=(900, 44))),
        text("Maker", "Tovani Interactive", 22, rect((0.5, 0), (0, 30), (600, 32), (0.5, 0)), color=[0.7, 0.72, 0.8]),
    ])


def loading():
    return obj("LoadingScreen", [image([0.04, 0.06, 0.12, 1], rect(stretch=True)),
                                 {"type": "LMF_LoadingScreen", "DelayTime": 1, "LoadingType": "Bar",
                                  "LoadingBar": "LoadingBar", "LoadingBarFill": "LoadingBar/Fill",
                                  "LoadingIcon": "LoadingIcon"}], [
        text("Title", "LOADING", 64, rect(offset=(0, 80), size=(800, 90))),
        obj("LoadingBar", [image([0.2, 0.22, 0.3], rect(offset=(0, -20), size=(640, 28)))], [
            obj("Fill", [image(GREEN, rect(stretch=True), raycast=False, imageType="Filled",
                               fillMethod="Horizontal", fillAmount=0)])]),
        obj("LoadingIcon", [image(GOLD + [1], rect(offset=(0, -20), size=(64, 64)), imageType="Filled",
                                  fillMethod="Radial360", fillAmount=0.75)], active=False),
    ])


for name, tree in [("MainMenu", main_menu()), ("ModeSelection", mode_selection()),
                   ("CustomGameSelection", custom_setup()),
                   ("Interface", interface()), ("SplashScreen", splash()), ("LoadingScreen", loading())]:
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")
