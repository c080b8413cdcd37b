#include "app/ui/utils/UIOverlaps.h"

#include "platform/math/Vec2.h"
#include "platform/ui/RectTransform.h"

#include <array>

namespace CoreV2::UI::Utils {

namespace {

platform::Rect WorldBox(const platform::RectTransform& transform)
{
    std::array<platform::Vec2, 4> corners = transform.GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

bool Overlap(const platform::Rect& p, const platform::Rect& q)
{
    return p.x + p.width > q.x && q.x + q.width > p.x && p.y + p.height > q.y && q.y + q.height > p.y;
}

} // namespace

bool UIOverlaps::Overlaps(const platform::RectTransform& rectTransform1, const platform::RectTransform& rectTransform2)
{
    return Overlap(WorldBox(rectTransform2), WorldBox(rectTransform1));
}

bool UIOverlaps::OverlapsFully(const platform::RectTransform& rectTransform1,
                               const platform::RectTransform& rectTransform2)
{
    platform::Rect a = WorldBox(rectTransform1);
    const std::array<platform::Rect, 5> parts{{
        a,
        {a.x, a.y, a.width, 0},
        {a.x, a.y, 0, a.height},
        {a.x, a.y + a.height, a.width, 0},
        {a.x + a.width, a.y, 0, a.height},
    }};
    platform::Rect b = WorldBox(rectTransform2);
    for (const platform::Rect& part : parts) {
        if (!Overlap(b, part))
            return false;
    }
    return true;
}

} // namespace CoreV2::UI::Utils
