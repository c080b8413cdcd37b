/*
 * Runs a carousel from one continuous index, `position`, which drags and glides change and Place
 * turns into layout, dots and effects. Each Update steps the glide and then places the panels.
 * `target` is where a glide is heading and `reported` is the panel listeners last heard of, or the
 * starting one. Reconcile fits these to the current number of panels, and has to run before code
 * relies on them, since children can come and go between frames. Removed objects stay children for
 * a while, so counts and indexes come from Children, which leaves them out.
 */
#include "platform/ui/ScrollSnap.h"

#include "platform/base/Time.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/TransitionEffectBase.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

// Closer than this, in units, a glide counts as arrived: a fraction of a pixel on any screen.
constexpr float ArrivalDistance = 0.5f;

} // namespace

void ScrollSnap::Visit(Fields& f)
{
    f.Required("content", content);
    f.Field("startingPanel", startingPanel);
    f.Field("panelSpacing", panelSpacing);
    f.Field("snapSpeed", snapSpeed);
    f.Field("pagination", pagination);
    f.Field("paginationDotTemplate", paginationDotTemplate);
    f.Field("unselectedDotAlpha", unselectedDotAlpha);
}

// Gives the panels their places before the first Update; without content Place returns at once.
void ScrollSnap::Awake() { Place(); }

void ScrollSnap::Update()
{
    if (!content) {
        // Logged here rather than on waking, as code that adds the carousel sets its fields right after.
        if (!missingContentLogged)
            Log::Error("ScrollSnap " + Owner().Path() + " has no content; set the object that holds its panels.");
        // Keeps the error to one per component rather than one a frame.
        missingContentLogged = true;
        return;
    }
    // The glide moves first, so that Place shows this frame's position and not the last one's.
    StepGlide(Time::DeltaTime());
    Place();
}

void ScrollSnap::OnDisable()
{
    // The event system sends no end of drag to a disabled handler; without this the carousel would stay held.
    if (dragging)
        Settle();
}

// The children that still count, in order. An index into this list is what the rest of the class
// means by a panel or dot index, so it can differ from the index among all children.
std::vector<GameObject*> ScrollSnap::Children(const RectTransform* parent) const
{
    std::vector<GameObject*> result;
    if (!parent)
        return result;
    GameObject& holder = parent->Owner();
    for (size_t i = 0; i < holder.ChildCount(); ++i) {
        if (!IsLeaving(holder.Child(i)))
            result.push_back(&holder.Child(i));
    }
    return result;
}

std::vector<GameObject*> ScrollSnap::Panels() const { return Children(content); }

bool ScrollSnap::IsLeaving(const GameObject& object) const
{
    return std::any_of(leaving.begin(), leaving.end(), [&](const Weak<GameObject>& w) { return w.Get() == &object; });
}

void ScrollSnap::Leave(GameObject& object)
{
    // Drops entries whose object is already gone, so the list doesn't grow with each removal.
    std::erase_if(leaving, [](const Weak<GameObject>& w) { return w.IsEmpty(); });
    // Noted before the object is hidden and destroyed, so counts taken from here on already leave
    // it out.
    leaving.emplace_back(&object);
    // Hidden at once, so that it neither draws nor takes a tap in the rest of this frame.
    object.SetActive(false);
    GetEngine().Destroy(object);
}

int ScrollSnap::NumberOfPanels() const { return static_cast<int>(Panels().size()); }

int ScrollSnap::CenteredPanel() const
{
    int count = NumberOfPanels();
    if (count == 0)
        return -1;
    // Rounding alone can leave the range: with three panels a drag can reach -0.5 or 2.5, which
    // round to -1 and 3 and are clamped to 0 and 2.
    return std::clamp(static_cast<int>(std::lround(position)), 0, count - 1);
}

GameObject* ScrollSnap::Panel(int index) const
{
    auto panels = Panels();
    return index >= 0 && index < static_cast<int>(panels.size()) ? panels[index] : nullptr;
}

// At position 1.25, panel 1 is at -0.25 and panel 2 at 0.75.
float ScrollSnap::Displacement(int index) const { return static_cast<float>(index) - position; }

float ScrollSnap::Spacing() const
{
    if (panelSpacing > 0)
        return panelSpacing;
    auto* viewport = Owner().GetComponent<RectTransform>();
    return viewport ? viewport->Size().x : 0;
}

void ScrollSnap::GoToPanel(int index)
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    // Needed before the target is set: on a carousel that has not yet taken up its first panels, a
    // later Reconcile would overwrite the target with startingPanel. During a drag the glide
    // waits, and the release picks a new target.
    Reconcile();
    int count = NumberOfPanels();
    if (index < 0 || index >= count) {
        Log::Warning("ScrollSnap " + Owner().Path() + " has no panel " + std::to_string(index) + " of " +
                     std::to_string(count) + "; staying where it is.");
        return;
    }
    target = index;
    gliding = true;
}

void ScrollSnap::OnPointerClick(const PointerEventData& data)
{
    // The tap reached the carousel, so it fell inside the viewport: only panels that show there can be under it.
    std::vector<GameObject*> panels = Panels();
    for (size_t i = 0; i < panels.size(); ++i) {
        auto* rect = panels[i]->GetComponent<RectTransform>();
        if (rect && rect->WorldRect().Contains(data.position)) {
            if (static_cast<int>(i) != target)
                GoToPanel(static_cast<int>(i));
            return;
        }
    }
}

GameObject& ScrollSnap::AddToBack(const PrefabRef& panelTemplate)
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    // Throws where Add logs, because without content there is no panel to return a reference to.
    if (!content)
        throw std::logic_error("ScrollSnap " + Owner().Path() + " has no content to add a panel to; set its content.");
    GameObject& panel = Instantiate(panelTemplate, content->Owner());
    Add(panel);
    return panel;
}

void ScrollSnap::Add(GameObject& panel)
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    if (!content || panel.Parent() != &content->Owner()) {
        Log::Error("ScrollSnap " + Owner().Path() + " cannot add " + panel.Path() +
                   ": a panel must be made as a child of the carousel's content.");
        return;
    }
    // Being a child of the content already makes it a panel, so all that is left is to lay it out
    // now rather than at the next Update. Its index is its place among the children, not
    // necessarily the last.
    Place();
}

void ScrollSnap::RemoveFromBack()
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    auto panels = Panels();
    if (panels.empty())
        return;
    Leave(*panels.back());
    // Reconcile, run by Place, sees the smaller count. If panel 3 of four was the target, the
    // target becomes 2 and a glide starts.
    Place();
}

void ScrollSnap::OnBeginDrag(const PointerEventData&)
{
    Reconcile();
    dragging = true;
    // `position` stays where the glide had brought it, so the finger picks the panels up without a
    // jump.
    gliding = false;
}

void ScrollSnap::OnDrag(const PointerEventData& data)
{
    float spacing = Spacing();
    int count = NumberOfPanels();
    if (!dragging || spacing <= 0 || count == 0)
        return;
    auto* viewport = Owner().GetComponent<RectTransform>();
    float scale = viewport ? viewport->ScaleFactor() : 1;
    // Moving the finger right brings lower panels to the centre. Half a panel past either end is as far as it goes.
    position = std::clamp(position - data.delta.x / (scale * spacing), -0.5f, static_cast<float>(count) - 0.5f);
    Place();
}

void ScrollSnap::OnEndDrag(const PointerEventData& data)
{
    // Before Settle, as OnDrag ignores movement once `dragging` is cleared and the nearest panel
    // must be chosen from the final position.
    OnDrag(data);
    Settle();
}

// Ends the hold and glides to the nearest panel. The glide starts even if that panel was the one
// reported last, to bring it back to the centre, and then no event follows.
void ScrollSnap::Settle()
{
    dragging = false;
    int centred = CenteredPanel();
    if (centred < 0)
        return;
    target = centred;
    gliding = true;
}

// Handles three cases: no panels resets everything; the first panels after none start at
// startingPanel, silently; a target past the end moves to the last panel. `reported` is left alone
// in the last case, so listeners may get a previous index whose panel has been removed.
void ScrollSnap::Reconcile()
{
    int count = NumberOfPanels();
    if (count == 0) {
        position = 0;
        target = 0;
        reported = -1;
        gliding = false;
        return;
    }
    if (reported < 0) {
        target = std::clamp(startingPanel, 0, count - 1);
        position = static_cast<float>(target);
        reported = target;
        gliding = false;
        return;
    }
    if (target > count - 1) {
        target = count - 1;
        gliding = true;
    }
}

void ScrollSnap::StepGlide(float deltaTime)
{
    Reconcile();
    if (dragging || !gliding)
        return;
    // Capped at 1 so a long frame lands on the target instead of passing it. With a snapSpeed of
    // 10, a frame of 0.016 s covers 0.16 of what is left, and one of 0.1 s or more covers it all.
    float fraction = snapSpeed > 0 ? std::min(1.f, snapSpeed * deltaTime) : 1.f;
    float goal = static_cast<float>(target);
    position += (goal - position) * fraction;
    // The steps shrink and would hardly ever reach the goal exactly, so the rest is skipped once
    // it is under ArrivalDistance. `position` counts panels, hence the spacing to get units.
    if (fraction < 1 && std::fabs(goal - position) * Spacing() >= ArrivalDistance)
        return;
    position = goal;
    gliding = false;
    if (target == reported)
        return;
    int previous = reported;
    // Stored before the event, so a listener that calls GoToPanel finds the glide finished and its
    // new one is kept. In Update, listeners run before this frame's Place.
    reported = target;
    onPanelCentered.Invoke(target, previous);
}

void ScrollSnap::Place()
{
    if (!content)
        return;
    Reconcile();
    auto panels = Panels();
    float spacing = Spacing();
    // The content's left edge sits at the viewport's centre, shifted so that `position` lands there.
    content->anchorMin.x = content->anchorMax.x = 0.5f;
    content->pivot.x = 0;
    content->sizeDelta.x = spacing * static_cast<float>(panels.size());
    // Panel i's centre lies spacing * (i + 0.5) from the content's left edge, so it ends up
    // spacing * (i - position) from the viewport's centre. With a spacing of 540 and position 1,
    // the content sits at -810, panel 1 at 0 and panel 2 at 540.
    content->anchoredPosition.x = -spacing * (position + 0.5f);
    for (size_t i = 0; i < panels.size(); ++i) {
        auto* rect = panels[i]->GetComponent<RectTransform>();
        // A panel without a rect transform isn't moved but still takes up its slot.
        if (!rect)
            continue;
        rect->anchorMin.x = rect->anchorMax.x = 0;
        rect->pivot.x = 0.5f;
        rect->anchoredPosition.x = spacing * (static_cast<float>(i) + 0.5f);
    }
    SyncDots();
    ApplyEffects(panels);
    OnPanelsPlaced(panels);
}

// Matches the dots to the panel count, then selects by CenteredPanel. That follows `position`, so
// the selection changes in mid-drag, ahead of onPanelCentered. With an empty template, missing
// dots are not made, but surplus ones are still removed.
void ScrollSnap::SyncDots()
{
    if (!pagination)
        return;
    auto dots = Children(pagination);
    size_t count = static_cast<size_t>(NumberOfPanels());
    while (dots.size() < count && !paginationDotTemplate.IsEmpty()) {
        GameObject& dot = Instantiate(paginationDotTemplate, pagination->Owner());
        // The dot lives in this carousel's subtree, so it never outlives the carousel it calls.
        if (auto* button = dot.GetComponent<Button>()) {
            button->onClick.AddListener([this, self = Weak<GameObject>(&dot)] {
                // The index is looked up at the tap rather than captured, so it stays right if the
                // dots before this one change.
                auto siblings = Children(pagination);
                auto at = std::find(siblings.begin(), siblings.end(), self.Get());
                if (at != siblings.end())
                    GoToPanel(static_cast<int>(at - siblings.begin()));
            });
        }
        dots.push_back(&dot);
    }
    while (dots.size() > count) {
        Leave(*dots.back());
        dots.pop_back();
    }
    int centred = CenteredPanel();
    // The centred dot first, so that a toggle group that forbids all-off never refuses the others going off.
    if (centred >= 0 && static_cast<size_t>(centred) < dots.size())
        SelectDot(*dots[centred], true);
    for (size_t i = 0; i < dots.size(); ++i) {
        if (static_cast<int>(i) != centred)
            SelectDot(*dots[i], false);
    }
}

void ScrollSnap::SelectDot(GameObject& dot, bool selected)
{
    // A toggle takes precedence, and the dot's graphic alpha is then left alone.
    if (auto* toggle = dot.GetComponent<Toggle>()) {
        toggle->SetIsOn(selected);
        return;
    }
    if (auto* graphic = dot.GetComponent<Graphic>())
        graphic->SetColor(graphic->GetColor().WithAlpha(selected ? 1.f : unselectedDotAlpha));
}

void ScrollSnap::ApplyEffects(const std::vector<GameObject*>& panels)
{
    GameObject& self = Owner();
    // Effects run in component order, each over all panels before the next. Panels without a
    // graphic are skipped but keep their index, so displacements stay right.
    for (size_t e = 0; e < self.ComponentCount(); ++e) {
        auto* effect = dynamic_cast<TransitionEffectBase*>(&self.ComponentAt(e));
        if (!effect || !effect->IsActiveAndEnabled())
            continue;
        for (size_t i = 0; i < panels.size(); ++i) {
            if (auto* graphic = panels[i]->GetComponent<Graphic>())
                effect->Apply(*graphic, Displacement(static_cast<int>(i)));
        }
    }
}

} // namespace platform
