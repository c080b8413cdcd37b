#pragma once

// A portrait screen (540x960 pixels, canvas 1080x1920 units, so half a pixel per unit) with a full-screen viewport
// whose content holds panels 800x1200 units large, and the event system routing pointer input as the host does.
// A carousel's fields are set while its object is inactive, as the scene loader sets them before waking it.

#include "platform/host/PlatformComponents.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/UiSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::testing {

class CarouselScene {
public:
    static constexpr double Frame = 1.0 / 60;
    // Pixels between neighbouring panels when the spacing is the viewport's width.
    static constexpr float Width = 540;

    CarouselScene()
    {
        Screen::Set(540, 960, {0, 0, 540, 960});
        RegisterPlatformComponents(*registry);
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        viewport = &engine.CreateObject("Viewport", &canvas);
        Stretch(viewport->AddComponent<RectTransform>());
        viewport->AddComponent<Image>().SetColor(Color::Clear());
        GameObject& contentObject = engine.CreateObject("Content", viewport);
        content = &contentObject.AddComponent<RectTransform>();
        Stretch(*content);
        auto& ui = engine.AddService(std::make_unique<UiSystem>(engine));
        events = &engine.AddService(std::make_unique<EventSystem>(ui));
        delivery = engine.AddFrameStage(FrameStage::Input, [this] { events->Deliver(); });
    }

    static void Stretch(RectTransform& rect)
    {
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
    }

    GameObject& AddPanel()
    {
        GameObject& panel =
            engine.CreateObject("Panel" + std::to_string(content->Owner().ChildCount()), &content->Owner());
        panel.AddComponent<RectTransform>().sizeDelta = {800, 1200};
        panel.AddComponent<Image>();
        return panel;
    }

    // `configure` sets the carousel's fields before it wakes.
    template <class T = ScrollSnap>
    T& MakeCarousel(int panels, std::function<void(T&)> configure = {})
    {
        for (int i = 0; i < panels; ++i)
            AddPanel();
        viewport->SetActive(false);
        T& carousel = viewport->AddComponent<T>();
        carousel.content = content;
        if (configure)
            configure(carousel);
        viewport->SetActive(true);
        return carousel;
    }

    PrefabRef Template(const std::string& json)
    {
        return PrefabRef(std::make_shared<Prefab>("test.json", nlohmann::json::parse(json), registry,
                                                  std::map<std::string, PrefabRef>{}));
    }

    // The panel centre's distance from the viewport centre, in pixels.
    float Offset(const GameObject& panel) const
    {
        Rect rect = panel.GetComponent<RectTransform>()->WorldRect();
        Rect view = viewport->GetComponent<RectTransform>()->WorldRect();
        return rect.x + rect.width / 2 - (view.x + view.width / 2);
    }

    // Presses at the screen's centre and moves by `dx` pixels in eight steps, as a finger would.
    void Press(float dx)
    {
        events->PointerDown(Centre());
        for (int i = 1; i <= 8; ++i)
            events->PointerMove(Centre() + Vec2{dx * static_cast<float>(i) / 8, 0});
        pressedAt = dx;
    }
    void Release() { events->PointerUp(Centre() + Vec2{pressedAt, 0}); }
    void Drag(float dx)
    {
        Press(dx);
        Release();
        engine.RunFrame(Frame);
    }

    void Settle(int frames = 240)
    {
        for (int i = 0; i < frames; ++i)
            engine.RunFrame(Frame);
    }

    static Vec2 Centre() { return {270, 480}; }

    Engine engine;
    std::shared_ptr<ComponentRegistry> registry = std::make_shared<ComponentRegistry>();
    GameObject* viewport = nullptr;
    RectTransform* content = nullptr;
    EventSystem* events = nullptr;
    FrameStageHandle delivery;
    float pressedAt = 0;
};

// Records what onPanelCentered reports.
struct CentredLog {
    explicit CentredLog(ScrollSnap& carousel)
    {
        carousel.onPanelCentered.AddListener([this](int now, int before) { reports.emplace_back(now, before); });
    }
    std::vector<std::pair<int, int>> reports;
};

} // namespace platform::testing
