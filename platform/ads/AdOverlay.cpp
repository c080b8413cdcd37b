#include "platform/ads/AdOverlay.h"

#include "platform/ui/UiBuilding.h"

#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <array>
#include <utility>

namespace platform {

namespace {

constexpr std::array<std::pair<AdAction, std::string_view>, 7> ActionNames{{
    {AdAction::Close, "close"},
    {AdAction::Reward, "reward"},
    {AdAction::Skip, "skip"},
    {AdAction::Complete, "complete"},
    {AdAction::Fail, "fail"},
    {AdAction::Unknown, "unknown"},
    {AdAction::Back, "back"},
}};

constexpr Color Backdrop{0.09f, 0.10f, 0.13f, 1};
constexpr Color BannerColor{0.98f, 0.80f, 0.25f, 1};
constexpr Color CloseColor{0.85f, 0.86f, 0.88f, 1};

Label& AddText(Engine& engine, GameObject& parent, std::string name, std::string text, float size, Color color)
{
    GameObject& object = engine.CreateObject(std::move(name), &parent);
    AddStretchedRect(object);
    return AddCaption(object, std::move(text), size, color);
}

} // namespace

std::string_view ToString(AdAction action)
{
    for (auto& [value, name] : ActionNames) {
        if (value == action)
            return name;
    }
    return "?";
}

std::optional<AdAction> ParseAdAction(std::string_view text)
{
    for (auto& [value, name] : ActionNames) {
        if (name == text)
            return value;
    }
    return std::nullopt;
}

AdOverlay::AdOverlay(Engine& e) : engine(e)
{
    GameObject& top = engine.CreateObject("AdStandIns");
    top.AddComponent<RectTransform>();
    auto& canvas = top.AddComponent<Canvas>();
    canvas.sortingOrder = SortingOrder;
    root = &top;

    GameObject& strips = engine.CreateObject("TestBanners", &top);
    AddStretchedRect(strips);
    banners = &strips;

    GameObject& panel = engine.CreateObject("TestFullScreenAd", &top);
    AddStretchedRect(panel);
    panel.AddComponent<Image>().SetColor(Backdrop);
    fullScreen = &panel;
    Label& heading = AddText(engine, panel, "TestAdTitle", "", 72, Color::White());
    heading.Rect()->anchorMin = {0, 0.5f};
    heading.Rect()->anchorMax = {1, 0.5f};
    heading.Rect()->sizeDelta = {-80, 200};
    heading.Rect()->anchoredPosition = {0, 120};
    title = &heading;
    Label& line = AddText(engine, panel, "TestAdDetail", "", 48, CloseColor);
    line.Rect()->anchorMin = {0, 0.5f};
    line.Rect()->anchorMax = {1, 0.5f};
    line.Rect()->sizeDelta = {-80, 120};
    line.Rect()->anchoredPosition = {0, -60};
    detail = &line;

    GameObject& close = engine.CreateObject("TestAdCloseButton", &panel);
    auto& closeRect = close.AddComponent<RectTransform>();
    closeRect.anchorMin = closeRect.anchorMax = closeRect.pivot = {1, 1};
    closeRect.anchoredPosition = {-40, -40};
    // A thumb's 48 dp at the least.
    closeRect.sizeDelta = {220, 48 * UnitsPerDp};
    auto& closeImage = close.AddComponent<Image>();
    closeImage.SetColor(CloseColor);
    closeImage.type = ImageType::Rounded;
    closeImage.cornerRadius = 24;
    close.AddComponent<Button>().onClick.AddListener([this] { Act(AdAction::Close); });
    AddText(engine, close, "Text", "Close", 44, Color::Black());
    panel.SetActive(false);
}

AdOverlay::~AdOverlay()
{
    // Gone already when the engine went first.
    if (GameObject* top = root.Get())
        engine.Destroy(*top);
}

void AdOverlay::Show(AdFormat format, std::string heading, std::string line, ActionHandler onAction)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    assert(!shown && "one full-screen ad at a time: ask IsShowing() first");
    shown = format;
    handler = std::move(onAction);
    if (Label* t = title.Get())
        t->SetText(std::move(heading));
    SetDetail(std::move(line));
    if (GameObject* panel = fullScreen.Get())
        panel->SetActive(true);
}

void AdOverlay::SetDetail(std::string line)
{
    Label* d = detail.Get();
    if (!d || d->Text() == line)
        return;
    d->SetText(std::move(line));
}

void AdOverlay::Hide()
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    shown.reset();
    // Act holds its own copy of the handler, which may be what called this.
    handler = nullptr;
    if (GameObject* panel = fullScreen.Get())
        panel->SetActive(false);
}

AdOverlay::ActResult AdOverlay::Act(AdAction action)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    if (!shown || !handler)
        return ActResult::NothingShown;
    ActionHandler current = handler;
    return current(action) ? ActResult::Done : ActResult::NotApplicable;
}

Weak<GameObject> AdOverlay::AddBanner(std::string name, std::string text, Vec2 anchor, Vec2 size,
                                      std::function<void()> onTap)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    GameObject* parent = banners.Get();
    if (!parent)
        return {};
    GameObject& strip = engine.CreateObject(std::move(name), parent);
    strip.AddComponent<RectTransform>();
    PlaceBanner(strip, anchor, size);
    strip.AddComponent<Image>().SetColor(BannerColor);
    strip.AddComponent<Button>().onClick.AddListener(std::move(onTap));
    AddText(engine, strip, "Text", std::move(text), 44, Color::Black());
    strip.SetActive(false);
    return &strip;
}

void AdOverlay::PlaceBanner(GameObject& banner, Vec2 anchor, Vec2 size)
{
    auto* rect = banner.GetComponent<RectTransform>();
    if (!rect)
        return;
    rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = size;
}

void AdOverlay::RemoveBanner(const Weak<GameObject>& banner)
{
    if (GameObject* strip = banner.Get()) {
        // Destroying waits for the end of the phase; until then it must not show or take taps.
        strip->SetActive(false);
        engine.Destroy(*strip);
    }
}

} // namespace platform
