#!/usr/bin/env python3
"""Writes the app's interface from one theme: the page templates under assets/prefabs/pages/ and the "Canvas" object
of assets/scenes/main.scene.json (background, safe area, pages root, loading screen). Everything else in the scene is
left as it stands, so the scene stays editable by hand outside the canvas.

Widgets that scripts and views name are direct children of the page root (`MainMenu/ModsButton`, `Message/YesButton`,
`Mods/CloseButton`); cards and bars are siblings drawn before them.

Units are those of the canvas's 1080 x 1920 reference, about 3 units to a dp on a phone: touch targets are at least
144 units (48 dp), and pages keep the bottom BANNER_RESERVE units clear for the banner.

Run from anywhere: python3 tools/make_ui.py [ASSETS]. It works on assets/ unless another folder is given, which must
hold the scene and localization/locales.json to start from. A second run gives byte-identical files.
"""

import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_addons import MODS  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"

# The theme.
BACKGROUND = "#10151f"
SURFACE = "#1b2331"
SURFACE_RAISED = "#263043"
# Buttons and badges carry light text, so their greens are dark enough for 4.5:1 against TEXT; marks drawn on the
# dark surfaces (checks, the active dot, progress, the logo's grass) take the bright green.
PRIMARY = "#2e7d32"
PRIMARY_DARK = "#1b5e20"
ACCENT = "#43a047"
EARTH = "#8d6e63"
TEXT = "#eef2f7"
TEXT_MUTED = "#9aa8bb"
# Marks that stand for a state that is off (a gallery dot not shown): 3:1 against the dark surfaces, still far from
# the bright green of the one that is on.
MARK_OFF = "#6b7a90"
WARNING = "#f2b134"
# A marked favourite's heart: warm and bright against the dark surfaces, apart from the greens of the install marks.
HEART = "#ff5c7a"
DIM = "#000000a6"

TITLE_SIZE = 96
HEADING_SIZE = 60
BODY_SIZE = 50
BUTTON_TEXT_SIZE = 52
CORNER = 36
BUTTON_HEIGHT = 168
HEADER_HEIGHT = 200
# The banner is 150 units tall (50 dp); pages place their lowest buttons at least 30 units above the reserve, so
# a button ends 70 units (35 px at 540 x 960) above the banner's top: ad networks ask for room between ads and
# controls, lest a tap meant for a button lands on the ad.
BANNER_RESERVE = 190

# Drawing orders of the nested canvases: popups above every page, the loading screen above the popups. The platform
# draws its ad and review overlays higher still.
POPUP_ORDER = 10
LOADING_ORDER = 20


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
               children=[obj("Grass", rect((0, 0.62), (1, 1)), image(ACCENT, size // 6, raycast=False)),
                         obj("GrassEdge", rect((0, 0.62), (1, 0.72)), image(ACCENT, raycast=False))])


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
            block_icon("Logo", 260, (0, -330), anchor=(0.5, 1)),
            obj("AppName", centred((960, 140), (0, -580), (0.5, 1)),
                label(TITLE_SIZE, TEXT, "<b>Modshelf</b>")),
            # Two lines' room: the tagline runs longer than one line in Spanish, Portuguese and Russian.
            text_object("Tagline", "menu_subtitle", BODY_SIZE, TEXT_MUTED, centred((960, 140), (0, -700), (0.5, 1))),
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
        "Message", POPUP_ORDER, 860,
        [obj("MessageText", card_rect(860, 260, 540), label(BODY_SIZE, TEXT)),
         button("YesButton", "ok", card_rect(860, 60, BUTTON_HEIGHT, 600), PRIMARY)],
        {"type": "UniversalMessageController"},
        {"type": "UniversalMessageView", "messageText": "Message/MessageText", "yesButton": "Message/YesButton"})


def progress_track(placement, fill="Fill"):
    """A bar whose fill a controller stretches from the left as the work it shows goes on."""
    return obj("Track", placement, image(SURFACE_RAISED, 8),
               children=[obj(fill, rect((0, 0), (0, 1)), image(ACCENT, 8))])


def saving():
    return popup(
        "Saving", POPUP_ORDER, 420,
        [obj("Icon", card_rect(420, 250, 120, 120), image(EARTH, 20, raycast=False),
             children=[obj("Grass", rect((0, 0.62), (1, 1)), image(ACCENT, 20, raycast=False)),
                       obj("GrassEdge", rect((0, 0.62), (1, 0.72)), image(ACCENT, raycast=False))]),
         text_object("Text", "saving", BODY_SIZE - 4, TEXT, card_rect(420, 120, 100, CARD_WIDTH - 60)),
         progress_track(card_rect(420, 70, 16, 560))],
        {"type": "AddonProgress", "fill": "Saving/Track/Fill"})


def header(title_key):
    # The top app bar: back at the left, as phones put it, and the title beside it.
    return top_bar("CloseButton", localized_title(title_key))


def check_box():
    """A box with a check mark that its Toggle shows while on; the whole row around it takes the tap. The box's
    light rim keeps an unchecked box visible against the row."""
    return obj("Box", rect((1, 0.5), (1, 0.5), (1, 0.5), (-36, 0), (112, 112)), image(TEXT_MUTED, 28, raycast=False),
               children=[obj("Fill", rect(size=(-16, -16)), image(SURFACE_RAISED, 22, raycast=False)),
                         obj("Check", rect(), label(84, ACCENT, "\u2713"))])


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
         "contentFitter": "Privacy/DescriptionScrollRect/PolicyText",
         "policyText": "Privacy/DescriptionScrollRect/PolicyText",
         # The publisher's address, which the policy gives for questions: the publisher sets its own here.
         "publisherContact": "privacy@modshelf.example"},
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
    # Two layers: the text with "Accept all" and "Reject all", equal in size and look so that refusing is as easy as
    # accepting, and "Ad settings" above them; the settings layer with a toggle per network and "Save choices" (the
    # accept button) where the pair stood. The policy buttons serve both.
    choice_bottom = BANNER_RESERVE + 40
    settings_bottom = choice_bottom + BUTTON_HEIGHT + 30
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
    # Whole pixels at half scale: a rounded button at a fractional position shows a seam.
    choice_width = (960 - 40) // 2
    choices = [button(name, key, rect((0.5, 0), (0.5, 0), (0.5, 0), (side * (choice_width // 2 + 20), choice_bottom),
                                      (choice_width, BUTTON_HEIGHT)), PRIMARY)
               for name, key, side in [("RejectAllButton", "consent_reject_all", -1),
                                       ("AcceptAllButton", "consent_accept_all", 1)]]
    return page_root(
        "Consent", image(BACKGROUND),
        {"type": "ConsentScreenController"},
        {"type": "ConsentScreenView", "admobToggle": sub + "/AdmobToggle", "unityAdsToggle": sub + "/UnityAdsToggle",
         "settingsButton": "Consent/SettingsButton", "acceptButton": "Consent/AcceptButton",
         "acceptAllButton": "Consent/AcceptAllButton", "rejectAllButton": "Consent/RejectAllButton",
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
            button("SettingsButton", "consent_settings", bottom_rect(settings_bottom, BUTTON_HEIGHT, 960),
                   SURFACE_RAISED),
        ] + choices + [
            # The page opens on the text's layer, where the pair stands in the save button's place.
            dict(button("AcceptButton", "consent_save", bottom_rect(choice_bottom, BUTTON_HEIGHT, 960), PRIMARY),
                 active=False),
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



def top_bar(button_name, title):
    """The header of a page whose way back is `button_name`; `title` is the title object, placed beside it."""
    middle = -HEADER_HEIGHT / 2
    return [
        obj("Header", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, HEADER_HEIGHT)), image(SURFACE)),
        obj(button_name, rect((0, 1), (0, 1), (0, 0.5), (24, middle), (160, 160)), image(SURFACE_RAISED, 80),
            {"type": "Button"}, children=[obj("Icon", rect(), label(72, TEXT, "\u2190"))]),
        title,
    ]


def title_rect():
    return rect((0, 1), (1, 1), (0, 0.5), (220, -HEADER_HEIGHT / 2), (-260, 140))


def localized_title(key):
    return text_object("Title", key, HEADING_SIZE, TEXT, title_rect(), horizontal="Left")


def between_header_and(bottom):
    """Stretches from below the header down to `bottom` units above the page's lower edge."""
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, (bottom - HEADER_HEIGHT) / 2), (0, -(HEADER_HEIGHT + bottom)))


def bottom_bar_rect(x, width, anchor_x=0.5, pivot_x=0.5):
    return rect((anchor_x, 0), (anchor_x, 0), (pivot_x, 0), (x, BANNER_RESERVE + 30), (width, BUTTON_HEIGHT))


def scroll_view(page, name, bottom, body_children, spacing=30, padding=48, body_layout=None):
    """A vertically scrolling column between the header and `bottom`: the column sizes itself to what it holds,
    or `body_layout` places and sizes it."""
    content = f"{page}/{name}/Body"
    layout = body_layout or [
        {"type": "VerticalLayoutGroup", "spacing": spacing, "paddingTop": padding, "paddingBottom": padding,
         "paddingLeft": padding, "paddingRight": padding},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]
    # The clear image makes the whole view a place to drag, not only where its rows have graphics.
    return obj(
        name, between_header_and(bottom), image("#00000000"), {"type": "RectMask2D"},
        {"type": "ScrollRect", "content": content, "horizontal": False, "vertical": True},
        children=[obj("Body", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 0)), *layout, children=body_children)])


def paragraph(name, key, size=BODY_SIZE, color=TEXT):
    # Its height is the wrapped text's, measured by the column it sits in.
    return obj(name, rect((0, 1), (0, 1), (0, 1), (0, 0), (0, 0)), label(size, color, horizontal="Left"),
               localized(key))


def paragraph_hidden(name, key, size=BODY_SIZE - 8):
    node = paragraph(name, key, size, TEXT_MUTED)
    return {"name": node["name"], "active": False, **{k: v for k, v in node.items() if k != "name"}}


def favourite_heart(path, placement, backing="#00000000"):
    """The favourite toggle: an outlined heart, covered by a filled one while the toggle is on; `path` is the heart's
    own path in its file. The whole square takes the tap."""
    return obj("FavouriteButton", placement, image(backing, 80, raycast=True),
               {"type": "Toggle", "graphic": f"{path}/Filled"},
               children=[obj("Outline", rect(), label(84, TEXT_MUTED, "\u2661")),
                         obj("Filled", rect(), label(84, HEART, "\u2665"))])


def first_screenshot(stem):
    return f"images/mods/{stem}_1.png"


def installed_badge(name, placement):
    """The "installed" mark: a green pill, its word sized to fit the pill in every language."""
    return obj(name, placement, image(PRIMARY_DARK, 28, raycast=False), active=False,
               children=[text_object("Label", "badge_installed", 34, TEXT, rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-24, 0)))])


# A mods list entry's height; the list's rows are this and MOD_LIST_SPACING apart.
MOD_ITEM_HEIGHT = 260
MOD_LIST_SPACING = 30
MOD_LIST_PADDING = 48
# The quiet line about the online catalogue: two lines of its text, for the longer languages.
CATALOGUE_STATUS_HEIGHT = 120


def mod_item():
    """The mods list's entry template: the list names each copy ModItem<id> and hands in its texts and picture; the
    picture stands on a plain placeholder, which shows alone until an online entry's picture has arrived."""
    path = "ModItem"
    # The screenshot at three quarters of its size leaves the texts room for long titles in every language; the heart
    # keeps a thumb's square at the title's right, and the versions line beneath it runs on to the edge.
    text_left = 24 + 342 + 30
    text_right = 8 + 144 + 8
    picture_rect = rect((0, 0.5), (0, 0.5), (0, 0.5), (24, 0), (342, 200))
    children = [
        obj("Placeholder", picture_rect, image(SURFACE_RAISED, 16, raycast=False)),
        obj("Picture", picture_rect, {"type": "Image", "raycastTarget": False}, active=False),
        # Two lines of it fit, for the longer titles of other languages.
        obj("Caption", rect((0, 0.45), (1, 1), (0, 0.5), (text_left, -12), (-text_left - text_right, -24)),
            label(HEADING_SIZE - 14, TEXT, horizontal="Left")),
        obj("Versions", rect((0, 0), (1, 0.45), (0, 0.5), (text_left, 16), (-text_left - 40, -20)),
            label(36, TEXT_MUTED, horizontal="Left"), localized("supported_versions")),
        # Over the foot of the screenshot, clear of the texts beside it.
        installed_badge("InstalledBadge", rect((0, 0), (0, 0), (0, 0), (36, 42), (280, 56))),
        # Over the top of the picture, so that it never covers the "installed" one.
        obj("UpdateBadge", rect((0, 1), (0, 1), (0, 1), (36, -36), (300, 56)),
            image(WARNING, 28, raycast=False), active=False,
            children=[text_object("Label", "badge_update_available", 30, SURFACE,
                                  rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-24, 0)))]),
    ]
    component = {"type": "ModSelectScrollViewItem", "descriptionButton": path + "/DescriptionButton",
                 "installedBadge": path + "/DescriptionButton/InstalledBadge",
                 "updateBadge": path + "/DescriptionButton/UpdateBadge", "favouriteButton": path + "/FavouriteButton"}
    # Beside the entry's button, drawn over it, so a tap on the heart never opens the page.
    heart = favourite_heart(path + "/FavouriteButton", rect((1, 1), (1, 1), (1, 1), (-8, -8), (144, 144)))
    return obj(path, rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, MOD_ITEM_HEIGHT)), component,
               children=[obj("DescriptionButton", rect(), image(SURFACE, CORNER), {"type": "Button"},
                             children=children), heart])


def mod_list(page, bottom):
    """The mods list: only the entries near the screen have objects, bound to entries as the list scrolls."""
    status = obj("CatalogueStatus",
                 rect((0, 1), (1, 1), (0.5, 1), (0, -MOD_LIST_PADDING), (-2 * MOD_LIST_PADDING, CATALOGUE_STATUS_HEIGHT)),
                 label(BODY_SIZE - 8, TEXT_MUTED, horizontal="Left"), localized("catalogue_offline"), active=False)
    return scroll_view(page, "List", bottom, [status], body_layout=[
        {"type": "RecyclingList", "scrollRect": f"{page}/List", "itemTemplate": "prefabs/mod_item.prefab.json",
         "itemHeight": MOD_ITEM_HEIGHT, "spacing": MOD_LIST_SPACING, "paddingTop": MOD_LIST_PADDING,
         "paddingBottom": MOD_LIST_PADDING, "paddingLeft": MOD_LIST_PADDING, "paddingRight": MOD_LIST_PADDING}])


def text_field(name, path, placeholder_key, placement, max_length=0):
    """A one-line text field: the text scrolls inside its box, the placeholder shows while it is empty, and the clear
    button at the right while it is not; `path` is the field's own path inside its page."""
    box = f"{path}/TextArea"
    return obj(name, placement, image(SURFACE_RAISED, CORNER),
               {"type": "TextField", "label": f"{box}/Label", "placeholder": f"{box}/Placeholder",
                "caret": f"{box}/Caret", "selection": f"{box}/Selection", "clearButton": f"{path}/ClearButton",
                "maxLength": max_length},
               children=[
                   obj("TextArea", rect((0, 0), (1, 1), (0.5, 0.5), (-54, 0), (-48 - 60 - 144, -24)),
                       {"type": "RectMask2D"}, children=[
                           obj("Selection", rect((0, 0), (0, 1), (0, 0.5), size=(0, -40)),
                               image("#43a04766", raycast=False)),
                           obj("Label", rect((0, 0), (0, 1), (0, 0.5)),
                               dict(label(BODY_SIZE - 4, TEXT, horizontal="Left"), richText=False)),
                           obj("Placeholder", rect(), label(BODY_SIZE - 4, TEXT_MUTED, horizontal="Left"),
                               localized(placeholder_key)),
                           obj("Caret", rect((0, 0), (0, 1), (0, 0.5), size=(4, -44)), image(TEXT, raycast=False)),
                       ]),
                   obj("ClearButton", rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (144, 144)), image("#00000000"),
                       {"type": "Button"}, active=False,
                       children=[obj("Face", centred((84, 84)), image(SURFACE, 42, raycast=False)),
                                 obj("Icon", rect(), label(60, TEXT, "\u00d7"))]),
               ])


# The filters' rows below the header, each as tall as a thumb's target.
FILTER_ROW = 144
FILTER_GAP = 16
SEARCH_TOP = HEADER_HEIGHT + 24
CHIPS_TOP = SEARCH_TOP + FILTER_ROW + FILTER_GAP
VERSION_TOP = CHIPS_TOP + FILTER_ROW + FILTER_GAP
LIST_TOP = VERSION_TOP + FILTER_ROW + 8
CHIP_PADDING = 40
SORT_WIDTH = 340
VERSION_WIDTH = 300


def chip():
    """A category chip: its width follows its name (the row sets it); filled green while chosen. The face's light rim
    keeps a chip that is not chosen visible against the page, as a check box's does."""
    return obj("Chip", rect((0, 1), (0, 1), (0, 1), (0, 0), (200, FILTER_ROW)), image("#00000000"),
               {"type": "Toggle", "graphic": "Chip/On"},
               children=[obj("Face", rect(size=(0, -40)), image(MARK_OFF, 52, raycast=False),
                             children=[obj("Fill", rect(size=(-6, -6)), image(SURFACE_RAISED, 49, raycast=False))]),
                         obj("On", rect(size=(0, -40)), image(PRIMARY, 52, raycast=False)),
                         obj("Label", rect(size=(-2 * CHIP_PADDING, 0)), label(BODY_SIZE - 10, TEXT))])


def choice_option():
    """A row of the choice popup: its text, and a check mark on the current choice."""
    return obj("Option", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, FILTER_ROW)), image(SURFACE_RAISED, CORNER),
               {"type": "Button"},
               children=[obj("Label", rect((0, 0), (1, 1), (0, 0.5), (48, 0), (-160, 0)),
                             label(BODY_SIZE - 4, TEXT, horizontal="Left")),
                         obj("Check", rect((1, 0.5), (1, 0.5), (1, 0.5), (-36, 0), (84, 84)),
                             label(70, ACCENT, "\u2713"), active=False)])


def choice_popup(page):
    """Over the whole page: a card with a title and the choices, the dim backdrop around it closing it."""
    panel = f"{page}/Choices/Panel"
    popup_component = {"type": "ChoicePopup", "panel": panel, "title": f"{panel}/Card/Title",
                       "content": f"{panel}/Card/Options", "optionTemplate": "prefabs/choice_option.prefab.json",
                       "backdrop": f"{panel}/BackdropButton"}
    return obj("Choices", rect(), popup_component, children=[obj("Panel", rect(), active=False, children=[
        obj("BackdropButton", rect(), image(DIM, raycast=True), {"type": "Button"}),
        obj("Card", centred((CARD_WIDTH, 0), (0, BANNER_RESERVE / 2)), image(SURFACE, 48),
            {"type": "VerticalLayoutGroup", "spacing": 16, "paddingTop": 40, "paddingBottom": 48, "paddingLeft": 48,
             "paddingRight": 48, "childControlHeight": False},
            {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"},
            children=[obj("Title", rect((0, 1), (0, 1), (0, 1), (0, 0), (0, 110)),
                          label(HEADING_SIZE - 8, TEXT, horizontal="Left")),
                      obj("Options", rect((0, 1), (0, 1), (0, 1), (0, 0), (0, 0)),
                          {"type": "VerticalLayoutGroup", "spacing": 16, "childControlHeight": False},
                          {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"})]),
    ])])


def filter_rows(page):
    """The search field, the chips and the game-version switch, one row each below the header."""
    versions = rect((1, 1), (1, 1), (1, 1), (-48, -VERSION_TOP), (VERSION_WIDTH, FILTER_ROW))
    version_toggle = toggle_row(page, "VersionToggle", "version_filter",
                                rect((0, 1), (1, 1), (0, 1), (48, -VERSION_TOP),
                                     (-96 - VERSION_WIDTH - 16, FILTER_ROW)))
    version_toggle["children"][0]["components"][1]["fontSize"] = BODY_SIZE - 10
    return [
        text_field("SearchField", f"{page}/SearchField", "search_placeholder",
                   rect((0, 1), (1, 1), (0.5, 1), (0, -SEARCH_TOP), (-96, FILTER_ROW)), max_length=60),
        obj("Chips", rect((0, 1), (1, 1), (0.5, 1), (0, -CHIPS_TOP), (0, FILTER_ROW)), image("#00000000"),
            {"type": "RectMask2D"},
            {"type": "ScrollRect", "content": f"{page}/Chips/Row", "horizontal": True, "vertical": False},
            children=[obj("Row", rect((0, 0), (0, 1), (0, 0.5), (0, 0), (0, 0)),
                          {"type": "HorizontalLayoutGroup", "spacing": 16, "paddingLeft": 48, "paddingRight": 48,
                           "childAlignment": "MiddleLeft", "childControlWidth": False, "childControlHeight": False},
                          {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"},
                          {"type": "ToggleGroup"}, {"type": "EventToggleGroup"},
                          {"type": "ChipRow", "chipTemplate": "prefabs/chip.prefab.json", "padding": CHIP_PADDING})]),
        version_toggle,
        obj("VersionButton", versions, image(SURFACE_RAISED, CORNER), {"type": "Button"},
            children=[obj("Label", rect(size=(-32, 0)), label(BODY_SIZE - 10, TEXT))]),
    ]


def nothing_found(page):
    """In the list's place when the text and filters leave nothing: what happened, and the way back to everything."""
    return obj("NothingFound", rect((0, 0), (1, 1), (0.5, 0.5), (0, (BANNER_RESERVE - LIST_TOP) / 2),
                                    (0, -(BANNER_RESERVE + LIST_TOP))), active=False, children=[
        text_object("Text", "search_nothing", BODY_SIZE, TEXT_MUTED, top_rect(120, 200, 900)),
        button("ClearButton", "search_clear", top_rect(360, BUTTON_HEIGHT, 840), SURFACE_RAISED),
    ])


def mods():
    page = "Mods"
    list_view = mod_list(page, BANNER_RESERVE)
    list_view["components"][0] = rect((0, 0), (1, 1), (0.5, 0.5), (0, (BANNER_RESERVE - LIST_TOP) / 2),
                                      (0, -(BANNER_RESERVE + LIST_TOP)))
    sort_button = obj("SortButton", rect((1, 1), (1, 1), (1, 0.5), (-24, -HEADER_HEIGHT / 2), (SORT_WIDTH, 144)),
                      image(SURFACE_RAISED, CORNER), {"type": "Button"},
                      children=[obj("Label", rect(size=(-32, 0)), label(BODY_SIZE - 10, TEXT))])
    title = localized_title("main_mods")
    title["components"][0]["sizeDelta"][0] = -260 - SORT_WIDTH - 24
    return page_root(
        page, image(BACKGROUND),
        {"type": "ModsScreenController", "filters": page},
        {"type": "BaseScreenViewWithClose", "closeButton": f"{page}/CloseButton"},
        {"type": "ModList", "list": f"{page}/List/Body",
         "builtInPictures": [{"sprite": first_screenshot(stem)} for stem, *_rest in MODS],
         "builtInFacts": [{"tags": " ".join(BUILT_IN_TAGS[theme]), "gameVersion": ".".join(map(str, engine))}
                          for _stem, _name, _description, engine, theme, _count in MODS],
         "status": f"{page}/List/Body/CatalogueStatus", "statusHeight": CATALOGUE_STATUS_HEIGHT + MOD_LIST_SPACING},
        {"type": "ModFilters", "list": page, "searchField": f"{page}/SearchField", "chips": f"{page}/Chips/Row",
         "sortButton": f"{page}/SortButton", "sortLabel": f"{page}/SortButton/Label", "choices": f"{page}/Choices",
         "versionToggle": f"{page}/VersionToggle", "versionButton": f"{page}/VersionButton",
         "versionLabel": f"{page}/VersionButton/Label", "nothingFound": f"{page}/NothingFound",
         "clearButton": f"{page}/NothingFound/ClearButton"},
        children=top_bar("CloseButton", title) + [sort_button] + filter_rows(page)
        + [list_view, nothing_found(page), choice_popup(page)])


# The built-in add-ons' categories, by theme: names from CatalogueCategories, so every one has its texts.
BUILT_IN_TAGS = {"dragons": ["creatures"], "furniture": ["furniture", "decoration"], "islands": ["building"],
                 "castle": ["building"], "pets": ["creatures"], "wands": ["magic"], "cars": ["vehicles"],
                 "ocean": ["creatures", "ocean"]}


# The gallery's box: the screenshots' own proportions (456 x 266), as wide as the page allows.
GALLERY_WIDTH = 960
GALLERY_HEIGHT = 560
# A dot is drawn small but takes taps over a thumb's 48 dp (144 units); the row is as tall as that, below the
# screenshots, so the gallery's mask does not cut the taps short.
DOT_SIZE = 44
DOT_HIT = 144
DOT_ROW = DOT_HIT + 20


def gallery_panel():
    return obj("GalleryPanel", centred((GALLERY_WIDTH, GALLERY_HEIGHT), (0, DOT_ROW / 2)),
               {"type": "Image", "color": "#ffffff", "raycastTarget": True},
               {"type": "ScrollSnapImage", "image": "GalleryPanel", "autoFit": "GalleryPanel"},
               {"type": "ImageAutoFit", "neededWidth": GALLERY_WIDTH, "neededHeight": GALLERY_HEIGHT})


def gallery_dot():
    # The carousel switches the toggle with the centred panel; the overlay is the toggle's graphic.
    return obj("Dot", centred((DOT_HIT, DOT_HIT)), image("#00000000"), {"type": "Button"},
               {"type": "PaginItem", "overlayGo": "Dot/Overlay"},
               {"type": "Toggle", "graphic": "Dot/Overlay"},
               children=[obj("Face", centred((DOT_SIZE, DOT_SIZE)), image(MARK_OFF, DOT_SIZE / 2, raycast=False)),
                         obj("Overlay", centred((DOT_SIZE, DOT_SIZE)), image(ACCENT, DOT_SIZE / 2, raycast=False))])


def image_sets():
    # One set per mod id, in catalogue order; a page template can only refer to what it holds itself.
    return obj("ImageSets", children=[
        obj(stem, {"type": "ModImagesSO",
                   "data": [{"sprite": f"images/mods/{stem}_{k + 1}.png"} for k in range(count)]})
        for stem, _name, _description, _engine, _theme, count in MODS])


def wait_overlay(page):
    # The bar fills over the wait; the controller stretches WaitProgress, the fill.
    return obj("WaitPage", rect(), image(DIM), active=False, children=[
        obj("Card", centred((CARD_WIDTH, 420)), image(SURFACE, 48)),
        text_object("Text", "wait_preparing", BODY_SIZE, TEXT, centred((CARD_WIDTH - 120, 140), (0, 50))),
        progress_track(centred((CARD_WIDTH - 200, 16), (0, -80)), "WaitProgress"),
    ])


def mod_description():
    page = "ModDescription"
    body = f"{page}/ContentScroll/Body"
    bottom = BANNER_RESERVE + 30 + BUTTON_HEIGHT + 30
    gallery = obj(
        "Gallery", rect((0, 1), (0, 1), (0, 1), (0, 0), (0, GALLERY_HEIGHT + DOT_ROW)), {"type": "RectMask2D"},
        {"type": "ScrollSnap", "content": f"{body}/Gallery/Panels", "pagination": f"{body}/Gallery/Pagination",
         "paginationDotTemplate": "prefabs/gallery_dot.prefab.json"},
        # Screenshots dim as they glide away from the centre.
        {"type": "Recolour", "targetColor": TEXT_MUTED, "minDisplacement": 0, "maxDisplacement": 1,
         "minValue": 1, "maxValue": 0},
        children=[
            obj("Panels", rect()),
            obj("Pagination", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, DOT_HIT)),
                {"type": "HorizontalLayoutGroup", "spacing": 0, "childAlignment": "MiddleCenter",
                 "childControlWidth": False, "childControlHeight": False}),
            # Over the screenshots' top left corner.
            installed_badge("InstalledBadge", rect((0, 1), (0, 1), (0, 1), (24, -24), (280, 56))),
        ])
    return page_root(
        page, image(BACKGROUND),
        {"type": "AppDescriptionScreenController"},
        {"type": "AppDescriptionScreenView", "closeButton": f"{page}/CloseButton",
         "versionsButton": f"{page}/VersionsButton", "installButton": f"{page}/InstallButton",
         "contentScroll": f"{page}/ContentScroll", "contentSizeFitter": body,
         "imagesData": [f"{page}/ImageSets/{stem}" for stem, *_rest in MODS],
         "itemPrefab": "prefabs/gallery_panel.prefab.json", "waitPage": f"{page}/WaitPage",
         "waitProgress": f"{page}/WaitPage/Track/WaitProgress",
         "headerText": f"{page}/HeaderText", "descriptionText": f"{body}/DescriptionText",
         "scrollSnap": f"{body}/Gallery", "installedBadge": f"{body}/Gallery/InstalledBadge",
         "detailsText": f"{body}/DetailsText", "changesTitle": f"{body}/ChangesTitle",
         "changesText": f"{body}/ChangesText", "favouriteButton": f"{page}/FavouriteButton",
         "openSavedButton": f"{body}/OpenSavedButton"},
        # The title leaves the header's right end to the heart.
        children=top_bar("CloseButton", obj("HeaderText", rect((0, 1), (1, 1), (0, 0.5), (220, -HEADER_HEIGHT / 2),
                                                                (-220 - 24 - 160 - 16, 140)),
                                            label(HEADING_SIZE, TEXT, horizontal="Left")))
        + [
            favourite_heart(f"{page}/FavouriteButton",
                            rect((1, 1), (1, 1), (1, 0.5), (-24, -HEADER_HEIGHT / 2), (160, 160)), SURFACE_RAISED),
            scroll_view(page, "ContentScroll", bottom, [
                gallery,
                # Shown for an add-on installed or saved from the app.
                dict(button("OpenSavedButton", "open_saved_file", rect((0, 1), (0, 1), (0, 1), (0, 0),
                                                                       (0, BUTTON_HEIGHT)), SURFACE_RAISED),
                     active=False),
                paragraph("AboutTitle", "about_mod", HEADING_SIZE - 8, TEXT_MUTED),
                obj("DescriptionText", rect((0, 1), (0, 1), (0, 1), (0, 0), (0, 0)),
                    label(BODY_SIZE, TEXT, horizontal="Left")),
                # An online entry's details; the controller shows them for such an entry only.
                paragraph_hidden("DetailsText", "details_by"),
                paragraph_hidden("ChangesTitle", "details_changes", HEADING_SIZE - 8),
                {"name": "ChangesText", "active": False, "components": [
                    rect((0, 1), (0, 1), (0, 1), (0, 0), (0, 0)), label(BODY_SIZE, TEXT, horizontal="Left")]},
            ], padding=60),
            button("VersionsButton", "versions_button", bottom_bar_rect(60, 380, 0, 0), SURFACE_RAISED),
            button("InstallButton", "install_button", bottom_bar_rect(-60, 520, 1, 1), PRIMARY),
            image_sets(),
            wait_overlay(page),
        ])


def side_by_side(card_height, side):
    """One of two buttons at the foot of a popup card: -1 the left one, 1 the right one."""
    width = (CARD_WIDTH - 160) / 2
    return rect((0.5, 0.5), (0.5, 0.5), (0.5, 0),
                (side * (width / 2 + 20), BANNER_RESERVE / 2 - card_height / 2 + 60), (width, BUTTON_HEIGHT))


def watch_ads():
    height = 820
    page = popup(
        "WatchAds", POPUP_ORDER, height,
        [block_icon("Icon", 150, (0, BANNER_RESERVE / 2 + height / 2 - 130)),
         text_object("Title", "title_watch_ad", HEADING_SIZE, TEXT, card_rect(height, 490, 100)),
         text_object("Text", "watch_ad_text", BODY_SIZE - 4, TEXT_MUTED, card_rect(height, 260, 220)),
         button("NoButton", "watch_ad_no", side_by_side(height, -1), SURFACE_RAISED),
         button("YesButton", "watch_ad_yes", side_by_side(height, 1), PRIMARY)],
        {"type": "WatchAdScreenController"},
        {"type": "WatchAdScreenView", "yesButton": "WatchAds/YesButton", "noButton": "WatchAds/NoButton",
         "backdropButton": "WatchAds/BackdropButton"})
    # Around the card, beneath it: a tap there declines, as the back key does.
    page["children"].insert(0, obj("BackdropButton", rect(), image("#00000000", raycast=True), {"type": "Button"}))
    return page


def folder_icon(name, size, position, anchor=(0.5, 0.5)):
    """Public storage: a folder with a downward arrow."""
    return obj(name, centred((size, size * 0.78), position, anchor), image("#f2b134", size // 10, raycast=False),
               children=[obj("Tab", rect((0, 0.86), (0.42, 1.08)), image("#f2b134", size // 12, raycast=False)),
                         obj("Arrow", rect(), label(int(size * 0.5), SURFACE, "\u2193"))])


def option_card(name, top, height):
    return obj(name, rect((0, 1), (1, 1), (0.5, 1), (0, top), (-96, height)), image(SURFACE, 48))


def download_panel():
    """Over the two ways of installing, below the top bar, while an online add-on's file is fetched and checked or
    after that failed; the controller shows it. What is happening or went wrong, the bar, its figures, and retry."""
    height = 720
    return obj("DownloadPanel", rect((0, 0), (1, 1), (0.5, 0), (0, 0), (0, -HEADER_HEIGHT)), image(BACKGROUND),
               active=False, children=[
                   obj("Card", centred((CARD_WIDTH, height)), image(SURFACE, 48)),
                   text_object("DownloadText", "download_running", BODY_SIZE - 4, TEXT,
                               centred((CARD_WIDTH - 120, 300), (0, 170))),
                   progress_track(centred((CARD_WIDTH - 200, 16), (0, -20))),
                   text_object("DownloadFigures", "download_figures", BODY_SIZE - 8, TEXT_MUTED,
                               centred((CARD_WIDTH - 120, 80), (0, -90))),
                   button("RetryButton", "retry_button", centred((CARD_WIDTH - 200, BUTTON_HEIGHT), (0, -240)),
                          PRIMARY),
               ])


def install():
    page = "Install"
    card_height = 600
    first = -HEADER_HEIGHT - 40
    second = first - card_height - 36
    icon = 140

    def option(prefix, top, make_icon, title_key, text_key, button_name, button_key, button_color):
        # Icon and title side by side (the title may take two lines), the explanation and the button below.
        return [
            option_card(prefix + "Card", top, card_height),
            make_icon(prefix + "Icon", icon, (-540 + 48 + 40 + icon / 2, top - 40 - icon / 2)),
            text_object(prefix + "Title", title_key, HEADING_SIZE - 6, TEXT,
                        rect((0, 1), (1, 1), (0, 1), (48 + 40 + icon + 30, top - 40), (-(48 + 40 + icon + 30) - 88, icon)),
                        horizontal="Left"),
            text_object(prefix + "Text", text_key, BODY_SIZE - 6, TEXT_MUTED,
                        rect((0, 1), (1, 1), (0, 1), (88, top - 40 - icon - 20), (-176, 160)), horizontal="Left"),
            button(button_name, button_key,
                   rect((0.5, 1), (0.5, 1), (0.5, 0), (0, top - card_height + 40), (888, BUTTON_HEIGHT)), button_color),
        ]

    return page_root(
        page, image(BACKGROUND),
        {"type": "InstallScreenController"},
        {"type": "AddonProgress", "fill": f"{page}/Preparing/Track/Fill", "panel": f"{page}/Preparing"},
        {"type": "InstallScreenView", "backButton": f"{page}/BackButton", "rateUsButton": f"{page}/RateUsButton",
         "installModButton": f"{page}/InstallModButton", "installModManuallyButton": f"{page}/InstallModManuallyButton",
         "downloadPanel": f"{page}/DownloadPanel", "downloadText": f"{page}/DownloadPanel/DownloadText",
         "downloadFill": f"{page}/DownloadPanel/Track/Fill", "downloadFigures": f"{page}/DownloadPanel/DownloadFigures",
         "retryButton": f"{page}/DownloadPanel/RetryButton"},
        children=top_bar("BackButton", localized_title("title_install"))
        + option("Auto", first, lambda n, size, at: block_icon(n, size, at, anchor=(0.5, 1)),
                 "install_auto_title", "install_auto_text", "InstallModButton", "install_auto_button", PRIMARY)
        + option("Manual", second, lambda n, size, at: folder_icon(n, size, at, (0.5, 1)),
                 "install_manual_title", "install_manual_text", "InstallModManuallyButton", "install_manual_button",
                 PRIMARY_DARK)
        + [download_panel(),
           button("RateUsButton", "rate_us", bottom_bar_rect(0, 600), SURFACE_RAISED),
           # Over the whole page while a large add-on is checked and copied, taking the taps meant for the buttons.
           obj("Preparing", rect(), image(DIM), active=False, children=[
               obj("Card", centred((CARD_WIDTH, 360)), image(SURFACE, 48)),
               text_object("Text", "install_preparing", BODY_SIZE, TEXT, centred((CARD_WIDTH - 120, 160), (0, 50))),
               progress_track(centred((CARD_WIDTH - 200, 16), (0, -80))),
           ])])


def install_result():
    page = "InstallResult"
    return page_root(
        page, image(BACKGROUND),
        {"type": "InstallScreenResultController"},
        {"type": "InstallResultScreenView", "backButton": f"{page}/BackButton",
         "rateUsButton": f"{page}/RateUsButton", "backToModsButton": f"{page}/BackToModsButton",
         "title": f"{page}/Title", "badge": f"{page}/Badge", "failedBadge": f"{page}/FailedBadge",
         "heading": f"{page}/Heading", "failedText": f"{page}/FailedText",
         "handedOverText": f"{page}/Text", "savedText": f"{page}/SavedText",
         "savedWhere": f"{page}/SavedWhere", "savedWherePath": f"{page}/SavedWhere/Path",
         "alsoNeeds": f"{page}/AlsoNeeds", "alsoNeedsNames": f"{page}/AlsoNeeds/Names"},
        children=top_bar("BackButton", localized_title("title_install_result")) + [
            obj("Badge", centred((220, 220), (0, -HEADER_HEIGHT - 150), (0.5, 1)), image(PRIMARY, 110, raycast=False),
                children=[obj("Check", rect(), label(134, TEXT, "\u2713"))]),
            # In the badge's place after a failure.
            obj("FailedBadge", centred((220, 220), (0, -HEADER_HEIGHT - 150), (0.5, 1)), image(WARNING, 110, raycast=False),
                active=False, children=[obj("Mark", rect(), label(134, BACKGROUND, "<b>!</b>"))]),
            # Two lines' room: a failure's heading says what went wrong.
            text_object("Heading", "result_title", TITLE_SIZE - 26, TEXT,
                        centred((960, 170), (0, -HEADER_HEIGHT - 360), (0.5, 1))),
            # What comes next, after a hand-over to the game or after a manual save: one of the two shows, from the
            # same top line. The hand-over's text has the place's room below it too, which it needs in some languages.
            obj("Text", centred((900, 520), (0, -HEADER_HEIGHT - 720), (0.5, 1)),
                label(BODY_SIZE, TEXT_MUTED, vertical="Top"), localized("result_text")),
            obj("FailedText", centred((900, 520), (0, -HEADER_HEIGHT - 720), (0.5, 1)),
                label(BODY_SIZE, TEXT_MUTED, vertical="Top"), localized("result_failed_save_text"), active=False),
            obj("SavedText", centred((900, 340), (0, -HEADER_HEIGHT - 630), (0.5, 1)),
                label(BODY_SIZE, TEXT_MUTED, vertical="Top"), localized("result_text_saved"), active=False),
            # Shown after a manual save only: the public folder and the file's name, on two lines if it needs them.
            obj("SavedWhere", centred((960, 180), (0, -HEADER_HEIGHT - 860), (0.5, 1)), image(SURFACE, CORNER),
                active=False, children=[
                    text_object("Title", "saved_where", 38, TEXT_MUTED, rect((0, 0.64), (1, 1), (0.5, 0.5), (0, -6), (-60, 0))),
                    obj("Path", rect((0, 0), (1, 0.64), (0.5, 0.5), (0, 4), (-60, -8)), label(40, TEXT)),
                ]),
            # Shown when the add-on needs packs that neither it nor the game holds: what else to get.
            obj("AlsoNeeds", centred((960, 150), (0, -HEADER_HEIGHT - 1035), (0.5, 1)),
                image(SURFACE_RAISED, CORNER), active=False, children=[
                    text_object("Title", "result_also_needs", 38, TEXT_MUTED,
                                rect((0, 0.6), (1, 1), (0.5, 0.5), (0, -6), (-60, 0))),
                    obj("Names", rect((0, 0), (1, 0.6), (0.5, 0.5), (0, 4), (-60, -8)), label(38, TEXT)),
                ]),
            button("BackToModsButton", "back_to_menu",
                   rect((0.5, 0), (0.5, 0), (0.5, 0), (0, BANNER_RESERVE + 30 + BUTTON_HEIGHT + 40), (840, BUTTON_HEIGHT)),
                   PRIMARY),
            button("RateUsButton", "rate_us", bottom_bar_rect(0, 840), SURFACE_RAISED),
        ])


def versions():
    page = "Versions"
    return page_root(
        page, image(BACKGROUND),
        {"type": "VersionsPopupController"},
        {"type": "VersionsPopupView", "closeButton": f"{page}/CloseButton", "versionsText": f"{page}/VersionsText",
         "instructionButton": f"{page}/InstructionButton", "backdropButton": f"{page}/BackdropButton"},
        # Beneath everything: a tap outside the card closes the popup, as its close button does.
        children=[obj("BackdropButton", rect(), image("#00000000", raycast=True), {"type": "Button"})]
        + top_bar("CloseButton", localized_title("title_versions")) + [
            obj("Card", centred((CARD_WIDTH + 80, 640), (0, -HEADER_HEIGHT - 400), (0.5, 1)), image(SURFACE, 48)),
            block_icon("Icon", 170, (0, -HEADER_HEIGHT - 220), anchor=(0.5, 1)),
            # Its key is the mod's, set by the page; the first mod's until then, so the template holds no empty key.
            obj("VersionsText", centred((CARD_WIDTH - 40, 300), (0, -HEADER_HEIGHT - 480), (0.5, 1)),
                label(HEADING_SIZE - 4, TEXT), localized("versions_1")),
            text_object("Hint", "versions_hint", BODY_SIZE - 6, TEXT_MUTED,
                        centred((CARD_WIDTH, 200), (0, -HEADER_HEIGHT - 860), (0.5, 1))),
            button("InstructionButton", "how_to_install", bottom_bar_rect(0, 840), PRIMARY),
        ])


def picture(name, file, height):
    return obj(name, rect((0, 1), (0, 1), (0, 1), (0, 0), (0, height)),
               {"type": "Image", "sprite": file, "preserveAspect": True, "raycastTarget": False})


def instruction():
    page = "Instruction"
    bottom = BANNER_RESERVE + 30 + BUTTON_HEIGHT + 30
    return page_root(
        page, image(BACKGROUND),
        {"type": "HelpScreenController"},
        {"type": "HelpScreenView", "closeButton": f"{page}/CloseButton", "policyBtn": f"{page}/PolicyBtn"},
        children=top_bar("CloseButton", localized_title("main_instruction")) + [
            scroll_view(page, "Guide", bottom, [
                paragraph("Intro", "help_intro", BODY_SIZE, TEXT_MUTED),
                paragraph("AutoTitle", "help_auto_title", HEADING_SIZE),
                picture("AutoPicture", "images/help/auto.png", 300),
                paragraph("AutoText", "help_auto_text"),
                paragraph("ManualTitle", "help_manual_title", HEADING_SIZE),
                picture("ManualPicture", "images/help/manual.png", 300),
                paragraph("ManualText", "help_manual_text"),
                paragraph("TroubleTitle", "help_trouble_title", HEADING_SIZE),
                paragraph("TroubleText", "help_trouble_text"),
                # As the game's usage guidelines ask of every unofficial app.
                paragraph("Unofficial", "unofficial_notice", BODY_SIZE - 8, TEXT_MUTED),
            ], spacing=36, padding=60),
            button("PolicyBtn", "main_privacy", bottom_bar_rect(0, 840), SURFACE_RAISED),
        ])


def write_json(path, data):
    path.write_text(json.dumps(data, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")


def main():
    global ASSETS
    if len(sys.argv) > 1:
        ASSETS = pathlib.Path(sys.argv[1])
    pages = ASSETS / "prefabs" / "pages"
    pages.mkdir(parents=True, exist_ok=True)
    screens = [main_menu(), message(), saving(), mods(), mod_description(), watch_ads(), install(), install_result(),
               versions(), instruction(), settings_page(), privacy_page(), consent_page()]
    for template in screens:
        write_json(pages / (template["name"] + ".prefab.json"), template)
    write_json(ASSETS / "prefabs" / "gallery_panel.prefab.json", gallery_panel())
    write_json(ASSETS / "prefabs" / "gallery_dot.prefab.json", gallery_dot())
    write_json(ASSETS / "prefabs" / "mod_item.prefab.json", mod_item())
    write_json(ASSETS / "prefabs" / "chip.prefab.json", chip())
    write_json(ASSETS / "prefabs" / "choice_option.prefab.json", choice_option())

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
