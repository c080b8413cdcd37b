/*
 * Registers script commands that drive the UI and check what it shows. A PATH is resolved by
 * FindActive, which lays the UI out first; the tapping commands, `drag` and `print at` then pass
 * the object to Reachable, which demands that a raycast at its centre hits it. Input goes to the
 * event system and one frame runs, so the next script line sees the effect. ScriptError reports a
 * misused command or a picture that cannot be written, ScriptFailure a UI that is not as the line
 * needs it. Drawing commands lay out and render into the renderer's surface, which
 * SaveScreenshotsOfChanges hashes to skip unchanged frames.
 */
#include "platform/automation/UiCommands.h"

#include "platform/automation/ScriptRunner.h"
#include "platform/render/SurfaceRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace platform {

namespace {

// Matches from the last name upward, so PATH may start at any ancestor and what lies above it is
// not looked at. For "menu/ok" the object must be named "ok" and its parent "menu"; a root object
// with no parent left to compare fails.
bool EndsWithPath(const GameObject& object, const std::string& path)
{
    const GameObject* current = &object;
    size_t end = path.size();
    while (true) {
        // The search starts just before the previous slash, so each round finds the next one to
        // the left: in "menu/ok" it finds index 4 and compares "ok", then finds none and compares
        // "menu".
        size_t slash = path.rfind('/', end == 0 ? 0 : end - 1);
        size_t start = slash == std::string::npos ? 0 : slash + 1;
        if (!current || current->Name() != path.substr(start, end - start))
            return false;
        if (slash == std::string::npos)
            return true;
        end = slash;
        current = current->Parent();
    }
}

// When several objects match, the first in draw order is taken; a longer PATH tells them apart. It
// throws rather than returning nothing, so callers use the reference unchecked.
GameObject& FindActive(UiSystem& ui, const std::string& path)
{
    // Where things are depends on layout, which may not have run since the scene or a hook changed them.
    ui.Layout();
    for (GameObject* object : ui.ObjectsInDrawOrder()) {
        if (EndsWithPath(*object, path))
            return *object;
    }
    throw ScriptFailure("no active object matches " + path);
}

// Climbs from the hit to the root, so a tap that lands on a child, such as a button's label,
// counts as reaching the object. A null `hit` gives false.
bool IsSelfOrBelow(const GameObject* hit, const GameObject& object)
{
    for (; hit; hit = hit->Parent()) {
        if (hit == &object)
            return true;
    }
    return false;
}

// The middle of the world rectangle, in UI coordinates whose y grows upward: x 100 and width 40
// give 120. The rectangle is current only after a layout, which FindActive has run.
Vec2 Centre(GameObject& object)
{
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect)
        throw ScriptFailure(object.Path() + " has no rectangle to tap");
    Rect world = rect->WorldRect();
    return {world.x + world.width / 2, world.y + world.height / 2};
}

// The recycling list that PATH names: its content, or the scroll view around it.
RecyclingList& ListAt(UiSystem& ui, const std::string& path)
{
    GameObject& object = FindActive(ui, path);
    auto* list = object.GetComponent<RecyclingList>();
    // A list on the object itself wins; the scroll view is consulted only without one, and it may
    // have no content set.
    if (auto* scroll = object.GetComponent<ScrollRect>(); !list && scroll && scroll->content)
        list = scroll->content->Owner().GetComponent<RecyclingList>();
    if (!list)
        throw ScriptFailure(path + " is not a recycling list");
    return *list;
}

// Where the finger lands must be the object itself (or something inside it), as a person would see it.
Vec2 Reachable(UiSystem& ui, GameObject& object)
{
    Vec2 centre = Centre(object);
    GameObject* hit = ui.Raycast(centre);
    // A null hit also ends up here, and the message tells the two cases apart: something else
    // covers the point, or nothing there takes taps.
    if (!IsSelfOrBelow(hit, object))
        throw ScriptFailure(hit ? hit->Path() + " is on top of " + object.Path()
                                : object.Path() + " takes no taps where it is drawn");
    return centre;
}

// Script coordinates are pixels from the top-left, as in the screenshots.
Vec2 FromTopLeft(double x, double y) { return {static_cast<float>(x), static_cast<float>(Screen::Height() - y)}; }

// Folds the pixels into 64 bits by xor and a wrapping multiply, so the order of the bytes matters.
// It reads four bytes per pixel, which the surface's format must match.
std::uint64_t Fingerprint(SDL_Surface* surface)
{
    std::uint64_t hash = 1469598103934665603ull;
    auto* bytes = static_cast<const unsigned char*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are `pitch` bytes apart, which can exceed width * 4; the padding is left out
        // because its content is not part of the picture.
        const unsigned char* row = bytes + static_cast<ptrdiff_t>(y) * surface->pitch;
        for (int i = 0; i < surface->w * 4; ++i)
            hash = (hash ^ row[i]) * 1099511628211ull;
    }
    return hash;
}

// The keys a window's keyboard edits text with (Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V for the last four).
constexpr std::array<std::pair<std::string_view, EditKey>, 10> EditKeyNames{{
    {"backspace", EditKey::Backspace},
    {"delete", EditKey::Delete},
    {"left", EditKey::Left},
    {"right", EditKey::Right},
    {"home", EditKey::Home},
    {"end", EditKey::End},
    {"select-all", EditKey::SelectAll},
    {"copy", EditKey::Copy},
    {"cut", EditKey::Cut},
    {"paste", EditKey::Paste},
}};

// Layout comes first so that changes made since the last frame are drawn at their new places.
void Draw(const UiParts& parts)
{
    parts.ui.Layout();
    parts.ui.Render(parts.renderer);
}

} // namespace

// The commands copy `parts`, which copies only its references, and keep `runner` by reference: the
// engine, UI, event system and renderer must outlive the commands.
void AddUiCommands(ScriptRunner& runner, const UiParts& parts)
{
    runner.AddCommand("tap", [&runner, parts](const ScriptCommand& c) {
        c.ExpectArgs(1, 1, "tap PATH");
        Vec2 at = Reachable(parts.ui, FindActive(parts.ui, c.args[0]));
        parts.events.PointerDown(at);
        parts.events.PointerUp(at);
        runner.RunFrames(1);
    });
    // Both taps reach the app in one frame, as a quick finger's do when they come faster than the frames.
    runner.AddCommand("double-tap", [&runner, parts](const ScriptCommand& c) {
        c.ExpectArgs(1, 1, "double-tap PATH");
        Vec2 at = Reachable(parts.ui, FindActive(parts.ui, c.args[0]));
        for (int i = 0; i < 2; ++i) {
            parts.events.PointerDown(at);
            parts.events.PointerUp(at);
        }
        runner.RunFrames(1);
    });
    runner.AddCommand("tap-at", [&runner, parts](const ScriptCommand& c) {
        c.ExpectArgs(2, 2, "tap-at X Y (pixels from the top-left)");
        // No object is looked up, so unlike `tap` this presses whatever is at the point, or
        // nothing. On a screen 800 high, Y 200 becomes 600.
        Vec2 at = FromTopLeft(c.Number(0, "X"), c.Number(1, "Y"));
        parts.events.PointerDown(at);
        parts.events.PointerUp(at);
        runner.RunFrames(1);
    });
    // Where a tap on the object lands, in the pixels tap-at takes: for driving a window from outside.
    runner.AddCommand("print at", [&runner, parts](const ScriptCommand& c) {
        c.ExpectArgs(1, 1, "print at PATH");
        Vec2 at = Reachable(parts.ui, FindActive(parts.ui, c.args[0]));
        // Turns y back to counting from the top, the reverse of FromTopLeft: on a screen 800 high,
        // 600 prints as 200. Whole pixels are printed.
        runner.Out() << c.args[0] << " " << std::lround(at.x) << " " << std::lround(Screen::Height() - at.y) << "\n";
    });
    runner.AddCommand("drag", [&runner, parts](const ScriptCommand& c) {
        c.ExpectArgs(3, 3, "drag PATH DX DY (pixels; DY down)");
        Vec2 from = Reachable(parts.ui, FindActive(parts.ui, c.args[0]));
        // DY counts downward in the script and upward in the UI, hence the minus sign.
        Vec2 by{static_cast<float>(c.Number(1, "DX")), -static_cast<float>(c.Number(2, "DY"))};
        constexpr int Steps = 8;
        parts.events.PointerDown(from);
        // The move is split into equal steps, the last of which is the release point: DY 80 moves
        // the finger 10 pixels at a time. Only the start is checked for being reachable; the path
        // may cross other objects.
        for (int i = 1; i <= Steps; ++i)
            parts.events.PointerMove(from + by * (static_cast<float>(i) / Steps));
        parts.events.PointerUp(from + by);
        runner.RunFrames(1);
    });
    // Like a script of the app scrolling its list: the entry's item is there, woken, after the frame it runs.
    runner.AddCommand("scroll-to", [&runner, parts](const ScriptCommand& c) {
        c.ExpectArgs(2, 2, "scroll-to PATH INDEX (the list's scroll view or its content)");
        double index = c.Number(1, "INDEX");
        // Checked before the cast, since converting a negative double to size_t is undefined. 2.5
        // is refused because its floor is 2.
        if (index < 0 || index != std::floor(index))
            throw ScriptError("scroll-to: INDEX is an entry's number, 0 or more");
        ListAt(parts.ui, c.args[0]).ScrollTo(static_cast<size_t>(index));
        runner.RunFrames(1);
    });
    // A short list whole: every entry's item, in entry order, by name ("-" for no entry at all).
    runner.AddCommand("expect list", [parts](const ScriptCommand& c) {
        c.ExpectArgs(2, 2,
                     "expect list PATH NAME,NAME,...|- (a recycling list's entries, all of them near the screen)");
        RecyclingList& list = ListAt(parts.ui, c.args[0]);
        std::string names;
        for (size_t i = 0; i < list.Count(); ++i) {
            GameObject* item = list.ItemAt(i);
            // An entry that has no item at the moment shows as "?", so a list with its second
            // entry out of reach reads "A,?,C" and the check fails with that in the message.
            names += (i ? "," : "") + (item ? item->Name() : "?");
        }
        if (names.empty())
            names = "-";
        if (names != c.args[1])
            throw ScriptFailure(c.args[0] + " holds " + names + ", not " + c.args[1]);
    });
    runner.AddCommand("key", [&runner, parts](const ScriptCommand& c) {
        constexpr const char* Usage = "key back|backspace|delete|left|right|home|end|select-all|copy|cut|paste";
        c.ExpectArgs(1, 1, Usage);
        // The back key has its own event; the other names are looked up in EditKeyNames, and one
        // not found there is a usage error.
        if (c.args[0] == "back") {
            parts.events.KeyDown(Key::Back);
        } else {
            auto edit = std::find_if(EditKeyNames.begin(), EditKeyNames.end(),
                                     [&c](const auto& named) { return c.args[0] == named.first; });
            if (edit == EditKeyNames.end())
                throw ScriptError(std::string("usage: ") + Usage);
            parts.events.EditKeyDown(edit->second);
        }
        runner.RunFrames(1);
    });
    runner.AddCommand("expect text", [parts](const ScriptCommand& c) {
        if (c.args.empty())
            throw ScriptError("usage: expect text PATH TEXT");
        const std::string& path = c.args[0];
        // Taken from the raw rest of the line, not from the split arguments, so spaces inside the
        // text survive. For "title Hello world" the path has 5 characters and the text starts at
        // 6. With nothing after the path, the label must be empty.
        std::string expected = c.rest.size() > path.size() ? c.rest.substr(path.size() + 1) : "";
        auto* label = FindActive(parts.ui, path).GetComponent<Label>();
        if (!label)
            throw ScriptFailure(path + " shows no text");
        if (label->Text() != expected)
            throw ScriptFailure(path + " shows \"" + label->Text() + "\", not \"" + expected + "\"");
    });
    runner.AddCommand("expect toggle", [parts](const ScriptCommand& c) {
        c.ExpectArgs(2, 2, "expect toggle PATH on|off");
        const std::string& path = c.args[0];
        const std::string& expected = c.args[1];
        // Checked before the object is looked up, so a mistyped state is reported as a script
        // error and not as a failed check.
        if (expected != "on" && expected != "off")
            throw ScriptError("usage: expect toggle PATH on|off");
        auto* toggle = FindActive(parts.ui, path).GetComponent<Toggle>();
        if (!toggle)
            throw ScriptFailure(path + " is not a toggle");
        std::string state = toggle->IsOn() ? "on" : "off";
        if (state != expected)
            throw ScriptFailure(path + " is " + state + ", not " + expected);
    });
    // The frame drawn into the screen's surface, as a window presents it, without writing a picture.
    runner.AddCommand("draw", [parts](const ScriptCommand& c) {
        c.ExpectArgs(0, 0, "draw");
        Draw(parts);
    });
    runner.AddCommand("screenshot", [parts](const ScriptCommand& c) {
        c.ExpectArgs(1, 1, "screenshot FILE.png");
        Draw(parts);
        if (!parts.renderer.SavePng(c.args[0]))
            throw ScriptError("cannot write " + c.args[0]);
    });
}

void SaveScreenshotsOfChanges(ScriptRunner& runner, const UiParts& parts, const std::string& directory)
{
    // Shared pointers let the callback change its state although its captures are const, and
    // copies of the callback go on with the same hash and count.
    auto last = std::make_shared<std::uint64_t>(0);
    auto count = std::make_shared<int>(0);
    runner.SetAfterLine([parts, directory, last, count](int line) {
        Draw(parts);
        std::uint64_t now = Fingerprint(parts.renderer.Target());
        // Compared with the last saved frame only: a screen that goes from A to B and back to A
        // gives three pictures.
        if (now == *last)
            return;
        *last = now;
        char name[64];
        std::snprintf(name, sizeof name, "%03d-line%d.png", ++*count, line);
        parts.renderer.SavePng((std::filesystem::path(directory) / name).string());
    });
}

} // namespace platform
