#pragma once

// Overlap tests between the world rectangles of two rectangle transforms, each the axis-aligned box from its
// bottom-left to its top-right world corner. Overlapping is strict: rectangles that only touch at an edge do not
// overlap, and one lies fully inside another only when it touches none of its edges. The corners are read afresh
// on every call. UI thread only.

namespace platform {
class RectTransform;
}

namespace CoreV2::UI::Utils {

class UIOverlaps {
public:
    UIOverlaps() = delete;

    // Whether the second rectangle overlaps the first.
    static bool Overlaps(const platform::RectTransform& rectTransform1, const platform::RectTransform& rectTransform2);
    // Whether the first rectangle lies strictly inside the second: the second overlaps the first and each of the
    // first's four edges.
    static bool OverlapsFully(const platform::RectTransform& rectTransform1,
                              const platform::RectTransform& rectTransform2);
};

} // namespace CoreV2::UI::Utils
