#pragma once

// Something a UI object draws: a colour, whether it takes pointer hits, and a tint that controls such as buttons
// multiply in for their pressed and disabled looks. Drawn in the order the UI tree gives (UiSystem.h).

#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/runtime/Component.h"

#include <cstddef>

namespace platform {

class RectTransform;
class SurfaceRenderer;

class Graphic : public Component {
public:
    void Visit(Fields& f) override;

    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }
    Color Tint() const { return tint; }
    void SetTint(Color value) { tint = value; }

    RectTransform* Rect() const;

    // `world` is the object's rectangle in screen pixels; `scale` converts canvas units to pixels.
    virtual void Draw(SurfaceRenderer& renderer, const platform::Rect& world, float scale) = 0;
    // Folds in everything besides its rectangle, colour and tint that Draw's pixels depend on (the picture, the
    // text, the shape), so that a frame whose graphics all hash as before need not be drawn again.
    virtual std::size_t ContentHash() const = 0;

protected:
    Color DrawColor() const { return color * tint; }

private:
    Color color = Color::White();
    Color tint = Color::White();
    bool raycastTarget = true;
};

} // namespace platform
