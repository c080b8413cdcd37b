#!/usr/bin/env python3
"""Writes the app's interface from one theme: the page templates under assets/prefabs/pages/ and the "Canvas" object
of assets/scenes/main.scene.json (background, safe area, pages root, loading screen). Everything else in the scene is
left as it stands, so the scene stays editable by hand outside the canvas.

Widgets that scripts and views name are direct children of the page root (`MainMenu/ModsButton`, `Message/YesButton`,
`Mods/CloseButton`); cards and bars are siblings drawn before them.

Units are those of the canvas's 1080 x 1920 reference, about 3 units to a dp on a phone: touch targets are at least
144 units (48 dp), and pages keep the bottom 170 units clear for the banner.

Pages without a screen of their own yet get a placeholder: a header with a back button and the page's title, wired to
the generic close controller, so every menu button leads somewhere and back. When a page gets its own template, drop
it from PLACEHOLDERS. Run from anywhere: python3 tools/make_ui.py. A second run gives byte-identical files.
"""

import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"

# The theme.
BACKGROUND = "#10151f"
SURFACE = "#1b2331"
SURFACE_RAISED = "#263043"
PRIMARY = "#43a047"
PRIMARY_DARK = "#2e7d32"
EARTH = "#8d6e63"
TEXT = "#eef2f7"
TEXT_MUTED = "#9aa8bb"
DIM = "#000000a6"

TITLE_SIZE = 96
HEADING_SIZE = 60
BODY_SIZE = 50
BUTTON_TEXT_SIZE = 52
CORNER = 36
BUTTON_HEIGHT = 168
HEADER_HEIGHT = 200
BANNER_RESERVE = 170

# Drawing orders of the nested canvases: popups above every page, the loading screen above the popups. The platform
# draws its ad and review overlays higher still.
POPUP_ORDER = 10
LOADING_ORDER = 20

# Page types that have no screen of their own yet, with the key of their title.
PLACEHOLDERS = [
    ("Mods", "main_mods"),
    ("ModDescription", "title_description"),
    ("WatchAds", "title_watch_ad"),
    ("Instruction", "main_instruction"),
    ("Install", "title_install"),
    ("InstallResult", "title_install_result"),
    ("Versions", "title_versions"),
]


def rect(anchor_min=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0.5), position=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(position), "sizeDelta": list(size)}


def centred(size, position=(0, 0), anchor=(0.5, 0.5)):
    return rect(anchor, anchor, (0.5, 0.5), position, size)


def obj(name, *components, children=(), active=None):
    node = {"name": name}
    if active is not None:
        node["active"] = active
    node["components"] = list(components)
    if children:
        node["children"] = list(children)
    return node


def image(color, radius=None, raycast=None):
    component = {"type": "Image", "color": color}
    if radius:
        component.update({"imageType": "Rounded", "cornerRadius": radius})
    if raycast is not None:
        component["raycastTarget"] = raycast
    return component


def label(size, color, text="", horizontal="Center", vertical="Middle"):
    return {"type": "Label", "text": text, "fontSize": size, "color": color, "horizontal": horizontal,
            "vertical": vertical, "raycastTarget": False}


def localized(key):
    return {"type": "LocalizedLabel", "table": "Translations", "key": key}


def text_object(name, key, size, color, placement, horizontal="Center"):
    return obj(name, placement, label(size, color, horizontal=horizontal), localized(key))


def button(name, key, placement, color, text_color=TEXT):
    return obj(name, placement, image(color, CORNER), {"type": "Button"},
               children=[text_object("Label", key, BUTTON_TEXT_SIZE, text_color, rect())])


def block_icon(name, size, placement_position, anchor=(0.5, 0.5)):
    """The app's mark: a grass block seen from the front, earth below a green top."""
    return obj(name, centred((size, size), placement_position, anchor), image(EARTH, size // 6, raycast=False),
               children=[obj("Grass", rect((0, 0.62), (1, 1)), image(PRIMARY, size // 6, raycast=False)),
                         obj("GrassEdge", rect((0, 0.62), (1, 0.72)), image(PRIMARY, raycast=False))])


def page_root(name, *components, children=()):
    return obj(name, rect(), *components, children=children)


def sorted_layer(order):
    return {"type": "Canvas", "overrideSorting": True, "sortingOrder": order}


def main_menu():
    # Four buttons in a column, the mods list first and most prominent; the column sits above the banner reserve.
    names = [("ModsButton", "main_mods", PRIMARY), ("InstructionsButton", "main_instruction", SURFACE_RAISED),
             ("PrivacyButton", "main_privacy", SURFACE_RAISED), ("SettingsButton", "main_settings", SURFACE_RAISED)]
    step = BUTTON_HEIGHT + 40
    top = BANNER_RESERVE + 120 + step * (len(names) - 1)
    buttons = [button(field, key, rect((0.5, 0), (0.5, 0), (0.5, 0), (0, top - i * step), (840, BUTTON_HEIGHT)),
                      color)
               for i, (field, key, color) in enumerate(names)]
    return page_root(
        "MainMenu", image(BACKGROUND),
        {"type": "MainMenuController"},
        {"type": "MainMenuView", "modsButton": "MainMenu/ModsButton", "instructionsButton": "MainMenu/InstructionsButton",
         "privacyButton": "MainMenu/PrivacyButton", "settingsButton": "MainMenu/SettingsButton"},
        children=[
            block_icon("Logo", 260, (0, -380), anchor=(0.5, 1)),
            obj("AppName", centred((960, 140), (0, -640), (0.5, 1)),
                label(TITLE_SIZE, TEXT, "<b>Modshelf</b>")),
            text_object("Tagline", "menu_subtitle", BODY_SIZE, TEXT_MUTED, centred((960, 90), (0, -740), (0.5, 1))),
        ] + buttons)


CARD_WIDTH = 880


def card_rect(card_height, bottom, height, width=CARD_WIDTH - 120):
    """A rectangle inside the popup card, `bottom` units above the card's lower edge."""
    card_bottom = BANNER_RESERVE / 2 - card_height / 2
    return rect((0.5, 0.5), (0.5, 0.5), (0.5, 0), (0, card_bottom + bottom), (width, height))


def popup(name, order, card_height, children, *components):
    # The dim layer takes the taps meant for the page beneath.
    return page_root(
        name, sorted_layer(order), image(DIM), *components,
        children=[obj("Card", centred((CARD_WIDTH, card_height), (0, BANNER_RESERVE / 2)), image(SURFACE, 48))]
        + children)


def message():
    return popup(
        "Message", POPUP_ORDER, 600,
        [obj("MessageText", card_rect(600, 260, 280), label(BODY_SIZE + 4, TEXT)),
         button("YesButton", "ok", card_rect(600, 60, BUTTON_HEIGHT, 600), PRIMARY)],
        {"type": "UniversalMessageController"},
        {"type": "UniversalMessageView", "messageText": "Message/MessageText", "yesButton": "Message/YesButton"})


def saving():
    return popup(
        "Saving", POPUP_ORDER, 420,
        [obj("Icon", card_rect(420, 250, 120, 120), image(EARTH, 20, raycast=False),
             children=[obj("Grass", rect((0, 0.62), (1, 1)), image(PRIMARY, 20, raycast=False)),
                       obj("GrassEdge", rect((0, 0.62), (1, 0.72)), image(PRIMARY, raycast=False))]),
         text_object("Text", "saving", BODY_SIZE, TEXT, card_rect(420, 120, 100)),
         obj("Track", card_rect(420, 70, 16, 560), image(SURFACE_RAISED, 8),
             children=[obj("Fill", rect((0, 0), (0.6, 1)), image(PRIMARY, 8))])])


def header(title_key):
    # The top app bar: back at the left, as phones put it, and the title beside it.
    middle = -HEADER_HEIGHT / 2
    return [
        obj("Header", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, HEADER_HEIGHT)), image(SURFACE)),
        obj("CloseButton", rect((0, 1), (0, 1), (0, 0.5), (24, middle), (160, 160)), image(SURFACE_RAISED, 80),
            {"type": "Button"}, children=[obj("Icon", rect(), label(72, TEXT, "\u2190"))]),
        text_object("Title", title_key, HEADING_SIZE, TEXT,
                    rect((0, 1), (1, 1), (0, 0.5), (220, middle), (-260, 140)), horizontal="Left"),
    ]


def placeholder(page, title_key):
    return page_root(
        page, image(BACKGROUND),
        {"type": "BaseScreenControllerWithClose"},
        {"type": "BaseScreenViewWithClose", "closeButton": page + "/CloseButton"},
        children=header(title_key) + [
            block_icon("Icon", 200, (0, 120)),
            text_object("Body", "page_coming_soon", BODY_SIZE, TEXT_MUTED, centred((900, 120), (0, -80))),
        ])


def check_box():
    """A box with a check mark that its Toggle shows while on; the whole row around it takes the tap."""
    return obj("Box", rect((1, 0.5), (1, 0.5), (1, 0.5), (-36, 0), (112, 112)), image(SURFACE_RAISED, 28, raycast=False),
               children=[obj("Check", rect(), label(84, PRIMARY, "\u2713"))])


def toggle_row(path, name, key, placement, description_key=None, is_on=False):
    """A settings row that is itself the toggle, so a tap anywhere on it switches, as phone settings rows do; `path`
    is the row's parent inside the page."""
    title_box = rect((0, 0.55), (1, 1), (0, 0.5), (36, -8), (-220, 0)) if description_key else \
        rect((0, 0), (1, 1), (0, 0.5), (36, 0), (-220, 0))
    texts = [text_object("Label", key, BODY_SIZE, TEXT, title_box, horizontal="Left")]
    if description_key:
        texts.append(obj("Description", rect((0, 0), (1, 0.55), (0, 0.5), (36, 16), (-220, -16)),
                         label(BODY_SIZE - 12, TEXT_MUTED, horizontal="Left", vertical="Top"),
                         localized(description_key)))
    return obj(name, placement, image(SURFACE, CORNER),
               {"type": "Toggle", "graphic": f"{path}/{name}/Box/Check", "isOn": is_on},
               children=texts + [check_box()])


def top_rect(top, height, width=960):
    """A rectangle `top` units below the page's upper edge, centred across."""
    return rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -top), (width, height))


def bottom_rect(bottom, height, width=840):
    return rect((0.5, 0), (0.5, 0), (0.5, 0), (0, bottom), (width, height))


# The language carousel: the centred item white, its neighbours peeking at either side, tinted by Recolour.
LANGUAGE_ITEM_WIDTH = 440
LANGUAGE_SPACING = 470
LANGUAGE_VIEWPORT = 1080


def language_carousel(top):
    locales = json.loads((ASSETS / "localization" / "locales.json").read_text(encoding="utf-8"))
    items = [obj("Lang_" + l["code"], centred((LANGUAGE_ITEM_WIDTH, 180)), image(TEXT, CORNER, raycast=False),
                 children=[obj("Label", rect(), label(BODY_SIZE + 4, BACKGROUND, l["name"]))])
             for l in locales]
    # Below the carousel, so that the neighbours' names stay readable at either side.
    arrows = [obj(name, rect((0.5, 1), (0.5, 1), (0.5, 1), (x, -top - 240), (200, 144)), image(SURFACE_RAISED, 72),
                  {"type": "Button"}, children=[obj("Icon", rect(), label(80, TEXT, glyph))])
              for name, x, glyph in [("PrevButton", -130, "\u2039"), ("NextButton", 130, "\u203a")]]
    return [obj("ScrollSnap", top_rect(top, 220, LANGUAGE_VIEWPORT), {"type": "RectMask2D"},
                image(BACKGROUND, raycast=True),
                {"type": "ScrollSnap", "content": "Settings/ScrollSnap/Content", "panelSpacing": LANGUAGE_SPACING},
                {"type": "Recolour", "targetColor": TEXT_MUTED, "minDisplacement": 0, "maxDisplacement": 1,
                 "minValue": 1, "maxValue": 0},
                children=[obj("Content", rect(), children=items)])] + arrows


def settings_page():
    return page_root(
        "Settings", image(BACKGROUND),
        {"type": "SettingsPageController"},
        {"type": "SettingsPageView", "closeButton": "Settings/CloseButton", "scrollSnap": "Settings/ScrollSnap",
         "soundButton": "Settings/SoundButton", "nextButton": "Settings/NextButton", "prevButton": "Settings/PrevButton",
         "policyButton": "Settings/PolicyButton", "consentButton": "Settings/ConsentButton"},
        children=header("main_settings") + [
            text_object("LanguageTitle", "settings_language", HEADING_SIZE - 8, TEXT_MUTED, top_rect(250, 90),
                        horizontal="Left"),
        ] + language_carousel(360) + [
            toggle_row("Settings", "SoundButton", "settings_sound", top_rect(800, BUTTON_HEIGHT), is_on=True),
            button("ConsentButton", "settings_consent", top_rect(1000, BUTTON_HEIGHT), SURFACE_RAISED),
            button("PolicyButton", "main_privacy", top_rect(1200, BUTTON_HEIGHT), SURFACE_RAISED),
        ])


def privacy_page():
    accept_bottom = BANNER_RESERVE + 40
    text_bottom = accept_bottom + BUTTON_HEIGHT + 40
    text_top = HEADER_HEIGHT + 30
    policy = obj("PolicyText", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (-120, 0)),
                 dict(label(BODY_SIZE - 8, TEXT, horizontal="Left", vertical="Top"), raycastTarget=True),
                 localized("privacy_text"), {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"},
                 {"type": "LinkInText"})
    return page_root(
        "Privacy", image(BACKGROUND),
        {"type": "PrivacyScreenController"},
        {"type": "PrivacyScreenView", "closeButton": "Privacy/CloseButton",
         "descriptionScrollRect": "Privacy/DescriptionScrollRect", "acceptButton": "Privacy/AcceptButton",
         "contentFitter": "Privacy/DescriptionScrollRect/PolicyText"},
        children=header("main_privacy") + [
            obj("DescriptionScrollRect", rect((0, 0), (1, 1), (0.5, 0.5), (0, (text_bottom - text_top) / 2),
                                              (0, -(text_bottom + text_top))),
                image(BACKGROUND), {"type": "RectMask2D"},
                {"type": "ScrollRect", "content": "Privacy/DescriptionScrollRect/PolicyText", "horizontal": False,
                 "vertical": True},
                children=[policy]),
            button("AcceptButton", "accept", bottom_rect(accept_bottom, BUTTON_HEIGHT), PRIMARY),
        ])


def consent_page():
    accept_bottom = BANNER_RESERVE + 40
    settings_bottom = accept_bottom + BUTTON_HEIGHT + 30
    policy_bottom = settings_bottom + BUTTON_HEIGHT + 30
    text_top = HEADER_HEIGHT + 40
    text_bottom = policy_bottom + 144 + 30
    sub = "Consent/SettingsSubPage"
    rows = [toggle_row(sub, name, title, top_rect(top, 300), description_key=text)
            for name, title, text, top in [("AdmobToggle", "consent_admob_title", "consent_admob_text", 0),
                                           ("UnityAdsToggle", "consent_unity_title", "consent_unity_text", 340)]]
    policies = [button(name, key, rect((0.5, 0), (0.5, 0), (0.5, 0), (x, policy_bottom), (450, 144)), SURFACE_RAISED)
                for name, key, x in [("AdmobPolicyButton", "consent_admob_policy", -240),
                                     ("UnityPolicyButton", "consent_unity_policy", 240)]]
    for policy in policies:
        policy["children"][0]["components"][1]["fontSize"] = BODY_SIZE - 8
    return page_root(
        "Consent", image(BACKGROUND),
        {"type": "ConsentScreenController"},
        {"type": "ConsentScreenView", "admobToggle": sub + "/AdmobToggle", "unityAdsToggle": sub + "/UnityAdsToggle",
         "settingsButton": "Consent/SettingsButton", "acceptButton": "Consent/AcceptButton",
         "admobPolicyButton": "Consent/AdmobPolicyButton", "unityPolicyButton": "Consent/UnityPolicyButton",
         "mainSubPage": "Consent/MainSubPage", "settingsSubPage": sub,
         "settingsTextHeader": "Consent/SettingsTextHeader"},
        children=[
            obj("Header", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, HEADER_HEIGHT)), image(SURFACE)),
            text_object("Title", "title_consent", HEADING_SIZE, TEXT,
                        rect((0, 1), (1, 1), (0, 0.5), (60, -HEADER_HEIGHT / 2), (-120, 140)), horizontal="Left"),
            # The text scrolls, so a longer translation or a larger font never runs under the buttons.
            obj("MainSubPage", rect((0, 0), (1, 1), (0.5, 0.5), (0, (text_bottom - text_top) / 2),
                                    (0, -(text_bottom + text_top))),
                {"type": "RectMask2D"},
                image(BACKGROUND),
                {"type": "ScrollRect", "content": "Consent/MainSubPage/ConsentText", "horizontal": False,
                 "vertical": True},
                children=[obj("ConsentText", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (-120, 0)),
                              label(BODY_SIZE - 8, TEXT, horizontal="Left", vertical="Top"),
                              localized("consent_text"), {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"})]),
            text_object("SettingsTextHeader", "consent_settings_header", BODY_SIZE - 4, TEXT_MUTED,
                        top_rect(text_top, 190), horizontal="Left"),
            obj("SettingsSubPage", rect((0, 1), (1, 1), (0.5, 1), (0, -(text_top + 210)), (0, 640)),
                children=rows),
        ] + policies + [
            button("SettingsButton", "consent_settings", bottom_rect(settings_bottom, BUTTON_HEIGHT), SURFACE_RAISED),
            button("AcceptButton", "accept", bottom_rect(accept_bottom, BUTTON_HEIGHT), PRIMARY),
        ])


def loading_screen():
    dots = [obj(f"Progress{i}", centred((64, 64), ((i - 1) * 110, 0)), image(PRIMARY, 18, raycast=False))
            for i in range(3)]
    return obj(
        "LoadingScreen", rect(), sorted_layer(LOADING_ORDER), image(BACKGROUND),
        {"type": "LoadingScreenController"},
        {"type": "LoadingScreenView", "progressImages": [f"Canvas/SafeArea/LoadingScreen/Progress/Progress{i}"
                                                         for i in range(3)]},
        children=[
            block_icon("Logo", 300, (0, 260)),
            obj("AppName", centred((960, 140), (0, 0)), label(TITLE_SIZE, TEXT, "<b>Modshelf</b>")),
            obj("Progress", centred((400, 80), (0, -200)), children=dots),
            text_object("Text", "loading", BODY_SIZE, TEXT_MUTED, centred((900, 90), (0, -300))),
        ])


def canvas():
    return obj(
        "Canvas", rect(), {"type": "Canvas", "referenceResolution": [1080, 1920]},
        children=[
            obj("Background", rect(), image(BACKGROUND, raycast=False)),
            obj("SafeArea", rect(), {"type": "SafeZoneFitter"},
                children=[obj("Pages", rect()), loading_screen()]),
        ])


def write_json(path, data):
    path.write_text(json.dumps(data, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")


def main():
    pages = ASSETS / "prefabs" / "pages"
    screens = [main_menu(), message(), saving(), settings_page(), privacy_page(), consent_page()]
    for template in screens + [placeholder(p, k) for p, k in PLACEHOLDERS]:
        write_json(pages / (template["name"] + ".prefab.json"), template)

    scene_file = ASSETS / "scenes" / "main.scene.json"
    scene = json.loads(scene_file.read_text(encoding="utf-8"))
    objects = [o for o in scene["objects"] if o["name"] not in ("Canvas", "Pages")]
    objects.append(canvas())
    for o in objects:
        for component in o.get("components", []):
            if component["type"] == "WindowsManager":
                component["pagesRoot"] = "Canvas/SafeArea/Pages"
    scene["objects"] = objects
    write_json(scene_file, scene)


if __name__ == "__main__":
    main()
