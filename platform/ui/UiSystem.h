#pragma once

// Lays out and draws every root canvas of the scene, and answers which object is under a screen point.
// Draw order: each canvas's tree parents first, children in order; a nested canvas with overrideSorting is drawn
// apart, after everything of a lower sorting order (ties in the order met). Hit testing walks the same order from
// the top, considering active graphics that take hits and are not clipped away by a RectMask2D. UI thread only.

#include "platform/math/Vec2.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace platform {

class Engine;
class GameObject;
class Graphic;
class SurfaceRenderer;

class UiSystem {
public:
    explicit UiSystem(Engine& engine);
    Engine& Scene() const { return engine; }

    // Layout: content-size fitters measure children first, then layout groups place children, parents first.
    void Layout();
    // Draws the frame unless every graphic would draw exactly what the renderer already shows; true when it drew.
    bool Render(SurfaceRenderer& renderer);
    // The next Render draws whatever it finds, for a target whose pixels were changed by someone else.
    void Invalidate() { lastTarget = nullptr; }

    // The object whose graphic is topmost at `point`, or null.
    GameObject* Raycast(Vec2 point);
    // Every active UI object in draw order, with or without a graphic.
    std::vector<GameObject*> ObjectsInDrawOrder();

private:
    struct Item {
        GameObject* object;
        Graphic* graphic; // null for objects that draw nothing
        std::optional<Rect> clip;
    };
    std::vector<Item> BuildDrawList();

    Engine& engine;
    const SurfaceRenderer* lastTarget = nullptr;
    std::size_t lastSignature = 0;
};

} // namespace platform
