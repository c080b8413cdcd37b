/*
 * Adds a RectTransform or Label to an object, sets it up and returns it for further changes.
 */
#include "platform/ui/UiBuilding.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform& AddStretchedRect(GameObject& object)
{
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    // The size is relative to the anchors' span, here the whole parent, so zero means exactly as
    // large as it.
    rect.sizeDelta = {0, 0};
    return rect;
}

RectTransform& AddCentredRect(GameObject& object, Vec2 size, Vec2 offset)
{
    auto& rect = object.AddComponent<RectTransform>();
    // With anchors and pivot all at the middle, a zero offset puts centre on centre.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = size;
    rect.anchoredPosition = offset;
    return rect;
}

Label& AddCaption(GameObject& object, std::string text, float size, Color color)
{
    auto& label = object.AddComponent<Label>();
    label.SetText(std::move(text));
    label.SetColor(color);
    label.fontSize = size;
    label.horizontal = HorizontalAlignment::Center;
    label.vertical = VerticalAlignment::Middle;
    label.SetRaycastTarget(false);
    return label;
}

} // namespace platform
