/*
 * Builds the rating prompt's object tree once, hidden, and then only switches it on and off. Show
 * stores the handler and reveals the panel; the buttons, and callers from outside, end it through
 * Close, which hides the panel and passes the star count to that handler. `showing` is the state
 * that decides, not the objects, which are held weakly since they may be gone before the prompt
 * is. A new Show needs the previous one closed.
 */
#include "platform/review/ReviewPrompt.h"

#include "platform/ui/UiBuilding.h"

#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedLabel.h"
#include "platform/ui/RectTransform.h"

#include <cassert>
#include <string>
#include <utility>

namespace platform::review {

namespace {

constexpr Color Dim{0, 0, 0, 0.55f};
constexpr Color CardColor{0.98f, 0.98f, 0.99f, 1};
constexpr Color InkColor{0.13f, 0.14f, 0.17f, 1};
constexpr Color StarColor{0.96f, 0.70f, 0.10f, 1};
constexpr Color StarBack{0.93f, 0.94f, 0.96f, 1};
constexpr Color LinkColor{0.10f, 0.45f, 0.85f, 1};

// Returns the label so that AddLocalizedText can start from an empty text and attach the component
// that fills it in.
Label& AddText(Engine& engine, GameObject& parent, std::string text, float size, Color color, Vec2 box, Vec2 offset)
{
    GameObject& object = engine.CreateObject("Text", &parent);
    AddCentredRect(object, box, offset);
    return AddCaption(object, std::move(text), size, color);
}

// A text of the app's table, shown anew when the app's language changes.
void AddLocalizedText(Engine& engine, GameObject& parent, std::string key, float size, Color color, Vec2 box,
                      Vec2 offset)
{
    Label& label = AddText(engine, parent, "", size, color, box, offset);
    label.Owner().AddComponent<LocalizedLabel>().SetKey(std::move(key));
}

// The button has no caption or click action yet; callers add both, the caption as a child of its
// object.
Button& AddButton(Engine& engine, GameObject& parent, std::string name, Vec2 size, Vec2 offset, Color color)
{
    GameObject& object = engine.CreateObject(std::move(name), &parent);
    AddCentredRect(object, size, offset);
    auto& image = object.AddComponent<Image>();
    image.SetColor(color);
    image.type = ImageType::Rounded;
    image.cornerRadius = 24;
    return object.AddComponent<Button>();
}

} // namespace

ReviewPrompt::ReviewPrompt(Engine& e) : engine(e)
{
    GameObject& top = engine.CreateObject("ReviewStandIn");
    top.AddComponent<RectTransform>();
    top.AddComponent<Canvas>().sortingOrder = SortingOrder;
    root = &top;

    // The dimmed screen takes the taps around the card, as a system dialog does.
    GameObject& screen = engine.CreateObject("ReviewPrompt", &top);
    auto& stretch = screen.AddComponent<RectTransform>();
    stretch.anchorMin = {0, 0};
    stretch.anchorMax = {1, 1};
    stretch.sizeDelta = {0, 0};
    screen.AddComponent<Image>().SetColor(Dim);
    panel = &screen;
    // Beneath the card: a tap around it is a "Not now".
    GameObject& backdrop = engine.CreateObject("ReviewBackdrop", &screen);
    auto& fill = backdrop.AddComponent<RectTransform>();
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    fill.sizeDelta = {0, 0};
    // Clear, since the parent's image already dims the screen.
    backdrop.AddComponent<Image>().SetColor(Color::Clear());
    backdrop.AddComponent<Button>().onClick.AddListener([this] { Close(0); });

    GameObject& card = engine.CreateObject("ReviewCard", &screen);
    AddCentredRect(card, {940, 620}, {0, 0});
    auto& cardImage = card.AddComponent<Image>();
    cardImage.SetColor(CardColor);
    cardImage.type = ImageType::Rounded;
    cardImage.cornerRadius = 40;
    AddLocalizedText(engine, card, "review_title", 60, InkColor, {860, 100}, {0, 220});
    AddLocalizedText(engine, card, "review_text", 40, InkColor, {860, 100}, {0, 125});

    constexpr float StarSize = 140;
    constexpr float Gap = 24;
    for (int i = 0; i < StarCount; ++i) {
        // Centres the row on the card: the middle index, 2, gives 0, and the pitch is 140 + 24 =
        // 164, so the offsets are -328, -164, 0, 164 and 328.
        float x = (static_cast<float>(i) - (StarCount - 1) / 2.0f) * (StarSize + Gap);
        Button& star =
            AddButton(engine, card, "ReviewStar" + std::to_string(i + 1), {StarSize, StarSize}, {x, -20}, StarBack);
        // The count is captured by value, since `i` moves on: index 0 closes with 1, index 4 with
        // 5.
        star.onClick.AddListener([this, stars = i + 1] { Close(stars); });
        // Empty until the user picks, as the system's stars are.
        AddText(engine, star.Owner(), "\u2606", 96, StarColor, {StarSize, StarSize}, {0, 0});
    }
    Button& notNow = AddButton(engine, card, "ReviewNotNowButton", {360, 120}, {0, -210}, CardColor);
    notNow.onClick.AddListener([this] { Close(0); });
    AddLocalizedText(engine, notNow.Owner(), "review_not_now", 44, LinkColor, {360, 120}, {0, 0});
    screen.SetActive(false);
}

// The buttons' handlers hold `this`, so the tree must go with the prompt.
ReviewPrompt::~ReviewPrompt()
{
    // Gone already when the engine went first.
    if (GameObject* top = root.Get())
        engine.Destroy(*top);
}

void ReviewPrompt::Show(CloseHandler onClose)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    assert(!showing && "one review prompt at a time: ask IsShowing() first");
    showing = true;
    handler = std::move(onClose);
    if (GameObject* screen = panel.Get())
        screen->SetActive(true);
}

void ReviewPrompt::Close(int stars)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    // The first close wins: a tap or time-out that comes after it finds nothing showing, so the
    // handler runs at most once per Show.
    if (!showing)
        return;
    // Cleared before the handler runs, or a Show from inside it would fail the assertion.
    showing = false;
    if (GameObject* screen = panel.Get())
        screen->SetActive(false);
    // Released before the call: the handler may show the prompt again.
    CloseHandler closed = std::move(handler);
    // A moved-from function may still hold a target, so it is emptied explicitly.
    handler = nullptr;
    if (closed)
        closed(stars);
}

} // namespace platform::review
