/*
 * Checks that a tap on a link in a label opens its address, that a tap beside it opens nothing and
 * that schemes other than http and https are refused. LinkRig lays out a label on a canvas and
 * sets the ContentOpener to record, so opened addresses can be read from OpenedUrls. Taps go
 * straight to OnPointerClick, past any input routing.
 */
#include "app/ui/utils/LinkInText.h"

#include "platform/opener/ContentOpener.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/text/FontLibrary.h"
#include "platform/ui/text/TextCache.h"
#include "support/LogCapture.h"
#include "tests/platform/support/UiRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace CoreV2::UI::Utils {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A label across the whole 540x960 screen whose first line is one link to `address`, with plain text below it.
struct LinkRig : platform::testing::UiRig {
    explicit LinkRig(const std::string& address)
    {
        // The text cache takes the font library by reference, so the library has to be added
        // first.
        auto& fonts = engine.AddService(std::make_unique<platform::FontLibrary>());
        engine.AddService(std::make_unique<platform::TextCache>(fonts));
        opener = &engine.AddService(std::make_unique<platform::ContentOpener>(platform::ContentOpener::Mode::Record));
        auto& canvas = engine.CreateObject("Canvas");
        Stretch(canvas.AddComponent<platform::RectTransform>());
        canvas.AddComponent<platform::Canvas>();
        auto& text = engine.CreateObject("Text", &canvas);
        Stretch(text.AddComponent<platform::RectTransform>());
        auto& label = text.AddComponent<platform::Label>();
        label.fontSize = 60;
        label.SetText("<link=\"" + address + "\">Open the policy</link>\n\nPlain text, no link here.");
        link = &text.AddComponent<LinkInText>();
        // The tests tap at fixed screen positions, so the text needs a frame to be laid out first.
        Frames(1);
    }
    static void Stretch(platform::RectTransform& rect)
    {
        // Anchors in opposite corners with no extra size make the rectangle fill its parent.
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
    }
    void TapAt(float x, float yFromTop)
    {
        platform::PointerEventData tap;
        // Screen y counts upwards from the bottom, so 15 from the top becomes 945. Press and
        // release share one position, as in a tap without a drag.
        tap.position = tap.pressPosition = {x, 960 - yFromTop};
        link->OnPointerClick(tap);
    }

    platform::ContentOpener* opener = nullptr;
    LinkInText* link = nullptr;
};

TEST(LinkInText, OpensTheTappedLinksAddressInTheBrowser)
{
    LinkRig rig("https://example.org/privacy");
    rig.TapAt(40, 15);
    EXPECT_THAT(rig.opener->OpenedUrls(), ElementsAre("https://example.org/privacy"));
}

TEST(LinkInText, PlainTextOpensNothing)
{
    LinkRig rig("https://example.org/privacy");
    // This tap lands below the link's line; the next is level with the link but to the right of
    // its end.
    rig.TapAt(40, 80);
    rig.TapAt(500, 15);
    EXPECT_THAT(rig.opener->OpenedUrls(), IsEmpty());
}

TEST(LinkInText, AnythingButHttpOrHttpsIsRefusedAndLogged)
{
    for (std::string address : {"javascript:alert(1)", "file:///etc/passwd", "intent://scan#Intent;end", "ftp://a/b"}) {
        SCOPED_TRACE(address);
        LinkRig rig(address);
        // Capturing starts after the rig is built, so the count below covers the tap alone.
        LogCapture log;
        rig.TapAt(40, 15);
        EXPECT_THAT(rig.opener->OpenedUrls(), IsEmpty());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_THAT(log.Lines()[0], HasSubstr("[error] Refused to open \"" + address + "\""));
    }
}

} // namespace
} // namespace CoreV2::UI::Utils
