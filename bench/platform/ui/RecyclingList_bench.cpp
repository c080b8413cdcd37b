// A recycling list of 10 000 entries at 540x960, as the mods list will hold the online catalogue: a whole frame
// (input, layout, drawing by the software renderer) while a finger drags it up and down, to be compared with
// BM_UiClearOnly and with the shipped list of ten (BM_ModsListDragFrame); and the objects and heap the list holds
// with 10 000 entries against 10.

#include "platform/host/PlatformComponents.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SurfaceRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Injection.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/text/FontLibrary.h"
#include "platform/ui/text/TextCache.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

using namespace platform;

namespace {

// The mods list's entry, as tools/make_ui.py draws it: a rounded card with a title and a line of versions.
constexpr const char* Entry = R"({"name": "Entry", "components": [
    {"type": "RectTransform"}, {"type": "Image", "color": "#1f2937", "imageType": "Rounded", "cornerRadius": 24},
    {"type": "Button"}],
  "children": [
    {"name": "Caption", "components": [{"type": "RectTransform", "anchorMin": [0, 0.45], "anchorMax": [1, 1],
                                        "sizeDelta": [-400, -24]},
                                       {"type": "Label", "fontSize": 46, "horizontal": "Left", "raycastTarget": false}]},
    {"name": "Versions", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.45],
                                         "sizeDelta": [-400, -20]},
                                        {"type": "Label", "fontSize": 36, "horizontal": "Left", "raycastTarget": false}]}]})";

struct ListScene {
    Engine engine;
    SpriteCache& sprites = engine.AddService(std::make_unique<SpriteCache>(std::filesystem::temp_directory_path()));
    FontLibrary& fonts = engine.AddService(std::make_unique<FontLibrary>());
    TextCache& texts = engine.AddService(std::make_unique<TextCache>(fonts));
    UiSystem& ui = engine.AddService(std::make_unique<UiSystem>(engine));
    EventSystem& events = engine.AddService(std::make_unique<EventSystem>(ui));
    SurfaceRenderer& renderer = engine.AddService(std::make_unique<SurfaceRenderer>(540, 960, sprites));
    std::shared_ptr<ComponentRegistry> registry = std::make_shared<ComponentRegistry>();
    ScrollRect* scroll = nullptr;
    RecyclingList* list = nullptr;

    explicit ListScene(size_t count)
    {
        Screen::Set(540, 960, {0, 0, 540, 960});
        RegisterPlatformComponents(*registry);
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        // Between a header and the banner's room, as the mods page has it.
        auto& view = engine.CreateObject("List", &canvas).AddComponent<RectTransform>();
        view.anchorMin = {0, 0};
        view.anchorMax = {1, 1};
        view.sizeDelta = {0, -400};
        view.Owner().AddComponent<Image>().SetColor(Color::Clear());
        view.Owner().AddComponent<RectMask2D>();
        scroll = &view.Owner().AddComponent<ScrollRect>();
        scroll->horizontal = false;
        GameObject& body = engine.CreateObject("Body", &view.Owner());
        auto& content = body.AddComponent<RectTransform>();
        content.anchorMin = {0, 1};
        content.anchorMax = {1, 1};
        content.pivot = {0.5f, 1};
        content.sizeDelta = {0, 0};
        scroll->content = &content;
        body.SetActive(false);
        list = &body.AddComponent<RecyclingList>();
        list->scrollRect = scroll;
        list->itemTemplate = PrefabRef(std::make_shared<Prefab>("entry.json", nlohmann::json::parse(Entry), registry,
                                                                std::map<std::string, PrefabRef>{}));
        list->itemHeight = 260;
        list->spacing = 30;
        list->padding = {48, 48, 48, 48};
        InjectInto(engine.Container(), *list);
        body.SetActive(true);
        list->SetBinder(
            [](GameObject& item, size_t index) {
                item.Find("Caption")->GetComponent<Label>()->SetText("Add-on number " + std::to_string(index + 1));
                item.Find("Versions")->GetComponent<Label>()->SetText("1.20 - 1.21");
            },
            [](size_t index) { return "ModItem" + std::to_string(index); });
        list->SetCount(count, RecyclingList::Position::Top);
    }

    bool Frame()
    {
        events.Deliver();
        ui.Layout();
        return ui.Render(renderer);
    }
};

size_t CountObjects(const GameObject& object)
{
    size_t count = 1;
    for (size_t i = 0; i < object.ChildCount(); ++i)
        count += CountObjects(object.Child(i));
    return count;
}

// The finger goes up 240 pixels and back, 12 pixels a frame, from the middle of the list: as BM_ModsListDragFrame
// moves the shipped list, but far from either end of 10 000 entries.
void BM_RecyclingListDragFrame(benchmark::State& state)
{
    ListScene scene(static_cast<size_t>(state.range(0)));
    scene.list->ScrollTo(scene.list->Count() / 2);
    Rect area = scene.scroll->ViewRect()->WorldRect();
    Vec2 press{area.x + area.width / 2, area.y + area.height / 2};
    constexpr float Step = 12, Reach = 240;
    scene.events.PointerDown(press);
    scene.events.PointerMove(press + Vec2{0, Step});
    scene.Frame();
    size_t items = scene.list->ItemCount();
    float offset = Step, direction = 1;
    std::int64_t drawn = 0;
    for (auto _ : state) {
        if (offset + direction * Step > Reach || offset + direction * Step < 0)
            direction = -direction;
        offset += direction * Step;
        scene.events.PointerMove(press + Vec2{0, offset});
        drawn += scene.Frame();
    }
    scene.events.PointerUp(press + Vec2{0, offset});
    scene.Frame();
    if (drawn != static_cast<std::int64_t>(state.iterations()))
        state.SkipWithError("a frame drew nothing: the list did not move");
    state.counters["items"] = static_cast<double>(items);
    state.counters["items_after"] = static_cast<double>(scene.list->ItemCount());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_RecyclingListDragFrame)->Arg(10000);

// What a list of `count` entries holds once its first screen is drawn: objects in the scene, and heap in use.
void BM_RecyclingListHeld(benchmark::State& state)
{
    for (auto _ : state) {
        std::size_t before = mallinfo2().uordblks;
        auto scene = std::make_unique<ListScene>(static_cast<size_t>(state.range(0)));
        scene->Frame();
        std::size_t after = mallinfo2().uordblks;
        state.counters["objects"] = static_cast<double>(CountObjects(scene->list->Owner()));
        state.counters["heap_kib"] = static_cast<double>(after - std::min(before, after)) / 1024;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_RecyclingListHeld)->Arg(10)->Arg(10000)->Iterations(3);

} // namespace
