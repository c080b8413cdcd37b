#pragma once

// A root canvas on a 540x960 screen, whose 1080x1920 reference resolution makes one unit half a pixel, with the
// UI system and event system a host would add. Input goes through the event system and layout through the UI
// system, as in a frame.

#include "platform/runtime/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

#include <string>

namespace platform::testing {

struct UiTestTree {
    static constexpr float PixelsPerUnit = 0.5f;

    UiTestTree() : canvas((Screen::Set(540, 960, {0, 0, 540, 960}), engine.CreateObject("Canvas")))
    {
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
    }

    // A child rectangle of `size` units centred on its parent, shifted by `position`.
    RectTransform& AddRect(std::string name, GameObject& parent, Vec2 size, Vec2 position = {})
    {
        auto& rect = engine.CreateObject(std::move(name), &parent).AddComponent<RectTransform>();
        rect.sizeDelta = size;
        rect.anchoredPosition = position;
        return rect;
    }

    void Tap(Vec2 pixel)
    {
        events.PointerDown(pixel);
        events.PointerUp(pixel);
        events.Deliver();
    }

    Engine engine;
    GameObject& canvas;
    UiSystem ui{engine};
    EventSystem events{ui};
};

} // namespace platform::testing
