#pragma once

// The rectangle of a UI object, relative to its parent's: anchors (fractions of the parent's rectangle, min and
// max), a pivot (a fraction of its own rectangle), the pivot's offset from the anchors and the size beyond the
// anchors' span. Sizes are in canvas units; world coordinates are screen pixels with y up, which the canvas
// relates to units by its scale factor. The world rectangle is computed from the parents on each call.

#include "platform/math/Vec2.h"
#include "platform/runtime/Component.h"

#include <array>

namespace platform {

class Canvas;

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Component {
public:
    void Visit(Fields& f) override;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // In the parent's units, relative to the parent rectangle's bottom-left corner.
    Rect LocalRect() const;
    // The rectangle's size in units.
    Vec2 Size() const;
    // In screen pixels.
    Rect WorldRect() const;
    // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
    std::array<Vec2, 4> GetWorldCorners() const;
    // Pixels per unit of the canvas this rectangle is on (1 without a canvas).
    float ScaleFactor() const;

    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The RectTransform of the parent object, if it has one.
    RectTransform* ParentRect() const;

private:
    struct Placement {
        Rect world;
        // In units.
        Vec2 size;
        float scale = 1;
    };

    // The world rectangle, size and scale in one walk up the parents: each level's rectangle follows from its
    // parent's size, so a deep object costs a step per ancestor, not per ancestor pair.
    Placement Place() const;
    // The local rectangle within a parent of `parentSize` units.
    Rect LocalIn(Vec2 parentSize) const;
    bool IsRootCanvas() const;
};

} // namespace platform
