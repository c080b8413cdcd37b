// One frame of a page with 30 widgets and 2000 characters of text, laid out and drawn at 540x960 by the software
// renderer: with every label rasterised afresh (a first frame), with nothing changed (nothing is drawn again),
// drawn again without rasterising, and a frame that only clears.

#include "platform/render/SpriteCache.h"
#include "platform/render/SurfaceRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/text/FontLibrary.h"
#include "platform/ui/text/TextCache.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace platform;

namespace {

struct Page {
    Engine engine;
    SpriteCache& sprites = engine.AddService(std::make_unique<SpriteCache>(std::filesystem::temp_directory_path()));
    FontLibrary& fonts = engine.AddService(std::make_unique<FontLibrary>());
    TextCache& texts = engine.AddService(std::make_unique<TextCache>(fonts));
    UiSystem& ui = engine.AddService(std::make_unique<UiSystem>(engine));
    SurfaceRenderer& renderer = engine.AddService(std::make_unique<SurfaceRenderer>(540, 960, sprites));
    std::vector<Label*> labels;

    Page()
    {
        Screen::Set(540, 960, {0, 0, 540, 960});
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        auto add = [&](const std::string& name, GameObject& parent, Vec2 position, Vec2 size) -> GameObject& {
            GameObject& object = engine.CreateObject(name, &parent);
            auto& rect = object.AddComponent<RectTransform>();
            rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 1};
            rect.anchoredPosition = position;
            rect.sizeDelta = size;
            return object;
        };
        add("Background", canvas, {0, 0}, {1080, 1920}).AddComponent<Image>().SetColor({0.12f, 0.13f, 0.18f, 1});
        // 14 buttons with a caption each and two paragraphs: 30 widgets, about 2000 characters.
        const std::string caption = "Button caption with some words ";
        for (int i = 0; i < 14; ++i) {
            GameObject& button = add("Button" + std::to_string(i), canvas,
                                     {i % 2 ? 270.f : -270.f, -40.f - 120.f * (i / 2)}, {500, 100});
            auto& image = button.AddComponent<Image>();
            image.type = ImageType::Rounded;
            image.cornerRadius = 24;
            image.SetColor({0.23f, 0.51f, 0.96f, 1});
            button.AddComponent<Button>();
            GameObject& text = add("Label", button, {0, 0}, {480, 90});
            auto& label = text.AddComponent<Label>();
            label.SetText(caption + std::to_string(i) + " and more");
            label.fontSize = 30;
            labels.push_back(&label);
        }
        std::string paragraph;
        while (paragraph.size() < 760)
            paragraph += "A paragraph of <b>rich</b> text that wraps over several lines of the page. ";
        for (int i = 0; i < 2; ++i) {
            auto& label = add("Paragraph" + std::to_string(i), canvas, {0, -900.f - 480.f * i}, {1000, 460})
                              .AddComponent<Label>();
            label.SetText(paragraph);
            label.fontSize = 34;
            labels.push_back(&label);
        }
    }

    void Frame()
    {
        ui.Layout();
        ui.Render(renderer);
    }
};

void BM_UiClearOnly(benchmark::State& state)
{
    Page page;
    for (auto _ : state) {
        page.renderer.Clear(Color::Black());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UiClearOnly);

void BM_UiFirstFrame(benchmark::State& state)
{
    Page page;
    for (auto _ : state) {
        // As if every label were new: nothing laid out or rasterised yet.
        for (Label* label : page.labels) {
            page.texts.Forget(label);
            page.renderer.Forget(label);
        }
        page.ui.Invalidate();
        page.Frame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UiFirstFrame);

void BM_UiUnchangedFrame(benchmark::State& state)
{
    Page page;
    page.Frame();
    unsigned before = page.texts.RasterizationCount();
    for (auto _ : state) {
        page.Frame();
        benchmark::ClobberMemory();
    }
    if (page.texts.RasterizationCount() != before)
        state.SkipWithError("an unchanged frame rasterised text again");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UiUnchangedFrame);

// Every graphic drawn again, but no text laid out or rasterised: what the text cache alone saves.
void BM_UiRedrawWithoutRasterizing(benchmark::State& state)
{
    Page page;
    page.Frame();
    for (auto _ : state) {
        page.ui.Invalidate();
        page.Frame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UiRedrawWithoutRasterizing);

} // namespace
