#pragma once

// A carousel that snaps its panels to the centre. It sits on the viewport object; the children of `content` are the
// panels, which it places side by side, `panelSpacing` units apart (the viewport's width when 0), leaving their
// vertical placement to the template. A drag moves the panels with the finger; on release they glide to the panel
// nearest the centre, and onPanelCentered reports (new, previous) once a glide settles on a panel other than the
// one reported last. A tap on a panel other than the one it glides to (a neighbour showing at the side) takes the
// carousel there, as a swipe would. Each frame, in Update, the carousel places the panels, updates the pagination
// dots and hands each panel's first graphic to every TransitionEffectBase on its own object. Panels removed from the
// back stop counting at once and are destroyed when the phase ends. `content` and `pagination` belong to the
// carousel's own subtree. UI thread only.

#include "platform/base/Event.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/PrefabRef.h"
#include "platform/ui/PointerHandlers.h"

#include <vector>

namespace platform {

class RectTransform;

class ScrollSnap : public Component, public IDragHandler, public IPointerClickHandler {
public:
    void Visit(Fields& f) override;

    RectTransform* content = nullptr;
    // Centred, without a glide or an event, whenever the carousel goes from no panels to some.
    int startingPanel = 0;
    // Units between neighbouring panels' centres; 0 or less uses the viewport's width.
    float panelSpacing = 0;
    // The share of the remaining distance a glide covers per second of scaled time. One step never goes past the
    // target, however long the frame; 0 or less jumps at once.
    float snapSpeed = 10;
    // Optional: one dot per panel under it, made from paginationDotTemplate when there are too few (and removed
    // from the back when there are too many). The centred panel's dot is selected: a dot with a Toggle is switched
    // on (the others off, each change reported by the toggle); otherwise its first graphic gets full alpha and the
    // others' unselectedDotAlpha. A dot with a Button takes the carousel to its panel when tapped.
    RectTransform* pagination = nullptr;
    PrefabRef paginationDotTemplate;
    float unselectedDotAlpha = 0.35f;

    // (new panel, previous panel); the previous one is -1 when there was none.
    Event<int, int> onPanelCentered;

    int NumberOfPanels() const;
    // The panel nearest the centre at this moment, -1 when there are no panels.
    int CenteredPanel() const;
    // Null when out of range.
    GameObject* Panel(int index) const;
    // The panel centre's signed distance from the viewport's centre, in panel spacings (negative to the left).
    float Displacement(int index) const;

    // Glides to the panel; a panel that does not exist is logged as a warning and ignored. Going to the panel
    // already centred glides back to it and reports nothing.
    void GoToPanel(int index);
    // A copy of the template as the back panel.
    GameObject& AddToBack(const PrefabRef& panelTemplate);
    // Makes `panel`, which must already be a child of `content` (say, just made there with Instantiate), take its
    // place as a panel at once.
    void Add(GameObject& panel);
    // Removes the back panel, if any; the carousel glides off it when it was the target.
    void RemoveFromBack();

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    // Runs after the panels have been placed, each frame and after each change of panels; `panels` in order.
    virtual void OnPanelsPlaced(const std::vector<GameObject*>& /*panels*/) {}

private:
    std::vector<GameObject*> Panels() const;
    std::vector<GameObject*> Children(const RectTransform* parent) const;
    bool IsLeaving(const GameObject& object) const;
    void Leave(GameObject& object);
    float Spacing() const;
    void Reconcile();
    void StepGlide(float deltaTime);
    void Place();
    void SyncDots();
    void SelectDot(GameObject& dot, bool selected);
    void ApplyEffects(const std::vector<GameObject*>& panels);
    void Settle();

    // The continuous index at the centre: 1.25 is a quarter of the way from panel 1 to panel 2.
    float position = 0;
    int target = 0;
    // The panel last reported centred; -1 while there are no panels.
    int reported = -1;
    bool gliding = false;
    bool dragging = false;
    bool missingContentLogged = false;
    // Removed panels and dots, still children until the engine destroys them at the end of the phase.
    std::vector<Weak<GameObject>> leaving;
};

} // namespace platform
