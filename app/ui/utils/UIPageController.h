#pragma once

// The shared list of pages a UIPage stack has shown, newest last, trimmed once it holds more than maxCountShowed:
// the next Show then keeps only the newest entry before adding its page, so the list holds at most
// maxCountShowed + 1 pages and right after a trim exactly two. ActiveNow, the page of the latest Show, is shared by
// every controller. Pages are held weakly: a destroyed page reads as empty. UI thread only.

#include "platform/base/Object.h"

#include <vector>

namespace CoreV2::UI {

class UIPage;

class UIPageController {
public:
    explicit UIPageController(int maxCountShowed);

    static UIPage* ActiveNow() { return activeNow.Get(); }

    // Records `show` as the newest page and makes it ActiveNow.
    void Show(UIPage& show);
    // Drops the newest page and makes the one before it ActiveNow. With fewer than two pages there is nothing to go
    // back to: it logs a warning and changes nothing.
    void Hide();

    std::vector<UIPage*> Showed() const;
    int MaxCountShowed() const { return maxCountShowed; }

private:
    // NOTE: process-wide on purpose: a page asks for the current page without knowing which controller showed it.
    static platform::Weak<UIPage> activeNow;

    std::vector<platform::Weak<UIPage>> showed;
    int maxCountShowed;
};

} // namespace CoreV2::UI
