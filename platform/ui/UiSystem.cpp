/*
 * Lays out the canvases' object trees and turns them into one flat list of items, back to front.
 * BuildDrawList collects layers, sorts them and walks each layer's tree; Render draws the list
 * forwards and Raycast searches it backwards, so what is seen on top is also hit first. Clips are
 * handed down the tree and narrowed at each enabled mask. Render remembers a hash of what it drew
 * last and skips the work when nothing changed.
 */
#include "platform/ui/UiSystem.h"

#include "platform/render/SurfaceRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <functional>

namespace platform {

namespace {

// One separately sorted tree. The clip comes from masks above the root, nullopt for none; a mask
// on the root itself is applied during the walk.
struct Layer {
    int order;
    size_t sequence;
    GameObject* root;
    std::optional<Rect> clip;
    float scale;
};

// A canvas that does not override sorting is no layer; its content draws in place within the layer
// around it.
bool IsNestedLayer(const GameObject& object)
{
    auto* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->IsActiveAndEnabled() && canvas->overrideSorting && !canvas->IsRoot();
}

// The clip for the object's children. The object's own graphics keep the clip it was given, so a
// mask does not cut itself.
std::optional<Rect> ClipBelow(const GameObject& object, std::optional<Rect> clip)
{
    auto* mask = object.GetComponent<RectMask2D>();
    auto* rect = object.GetComponent<RectTransform>();
    if (!mask || !mask->Enabled() || !rect)
        return clip;
    Rect own = rect->WorldRect();
    return clip ? clip->Intersect(own) : own;
}

void FindLayers(GameObject& object, std::optional<Rect> clip, float scale, std::vector<Layer>& layers)
{
    if (IsNestedLayer(object))
        layers.push_back({object.GetComponent<Canvas>()->sortingOrder, layers.size(), &object, clip, scale});
    // The search goes on inside a nested layer, so deeper ones are found too, and they stay
    // clipped by the masks above them.
    std::optional<Rect> below = ClipBelow(object, clip);
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject& child = object.Child(i);
        if (child.ActiveSelf())
            FindLayers(child, below, scale, layers);
    }
}

template <class F>
void VisitPostOrder(GameObject& object, F&& visit)
{
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (object.Child(i).ActiveSelf())
            VisitPostOrder(object.Child(i), visit);
    }
    visit(object);
}

template <class F>
void VisitPreOrder(GameObject& object, F&& visit)
{
    visit(object);
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (object.Child(i).ActiveSelf())
            VisitPreOrder(object.Child(i), visit);
    }
}

template <class Role>
void ForEachRole(GameObject& object, void (Role::*call)())
{
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (auto* role = dynamic_cast<Role*>(&component); role && component.Enabled())
            (role->*call)();
    }
}

} // namespace

UiSystem::UiSystem(Engine& e) : engine(e) {}

void UiSystem::Layout()
{
    for (size_t i = 0; i < engine.RootCount(); ++i) {
        GameObject& root = engine.Root(i);
        if (!root.ActiveSelf() || !root.GetComponent<Canvas>())
            continue;
        // Sizes are fitted from the leaves up, so that a parent can go by the settled sizes of its
        // children. Placing then runs from the root down, as a group needs its own rectangle
        // settled before it places children in it.
        VisitPostOrder(root,
                       [](GameObject& o) { ForEachRole<ILayoutSelfController>(o, &ILayoutSelfController::FitSize); });
        VisitPreOrder(root, [](GameObject& o) { ForEachRole<ILayoutGroup>(o, &ILayoutGroup::PlaceChildren); });
    }
}

std::vector<UiSystem::Item> UiSystem::BuildDrawList()
{
    std::vector<Layer> layers;
    for (size_t i = 0; i < engine.RootCount(); ++i) {
        GameObject& root = engine.Root(i);
        auto* canvas = root.GetComponent<Canvas>();
        if (!root.ActiveSelf() || !canvas || !canvas->Enabled())
            continue;
        layers.push_back({canvas->sortingOrder, layers.size(), &root, std::nullopt, canvas->ScaleFactor()});
        FindLayers(root, std::nullopt, canvas->ScaleFactor(), layers);
    }
    // Equal orders keep the order of discovery. A root of order 0, its nested layer of order 5 and
    // a second root of order 0 have sequences 0, 1, 2 and draw as 0, 2, 1.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });

    std::vector<Item> items;
    for (const Layer& layer : layers) {
        // Each layer draws its own tree, leaving nested layers to their turn.
        auto emit = [&](auto& self, GameObject& object, std::optional<Rect> clip) -> void {
            if (&object != layer.root && IsNestedLayer(object))
                return;
            bool drew = false;
            for (size_t c = 0; c < object.ComponentCount(); ++c) {
                if (auto* graphic = dynamic_cast<Graphic*>(&object.ComponentAt(c)); graphic && graphic->Enabled()) {
                    items.push_back({&object, graphic, clip});
                    drew = true;
                }
            }
            // An object without an enabled graphic still gets an item, so that ObjectsInDrawOrder
            // lists it; Render and Raycast pass over it.
            if (!drew)
                items.push_back({&object, nullptr, clip});
            std::optional<Rect> below = ClipBelow(object, clip);
            for (size_t i = 0; i < object.ChildCount(); ++i) {
                if (object.Child(i).ActiveSelf())
                    self(self, object.Child(i), below);
            }
        };
        emit(emit, *layer.root, layer.clip);
    }
    return items;
}

bool UiSystem::Render(SurfaceRenderer& renderer)
{
    struct Draw {
        Graphic* graphic;
        Rect world;
        float scale;
        std::optional<Rect> clip;
    };
    std::vector<Draw> draws;
    std::size_t signature = 0;
    // Multiplying before each xor makes the order count, so swapping two values, such as x and y,
    // changes the signature.
    auto mix = [&signature](float v) { signature = signature * 1099511628211ull ^ std::hash<float>{}(v); };
    for (const Item& item : BuildDrawList()) {
        auto* rect = item.graphic ? item.object->GetComponent<RectTransform>() : nullptr;
        if (!rect)
            continue;
        Rect world = rect->WorldRect();
        // Left out of the signature as well, so something that moves while wholly beside its clip
        // causes no redraw.
        if (item.clip && item.clip->Intersect(world).width <= 0)
            continue;
        draws.push_back({item.graphic, world, rect->ScaleFactor(), item.clip});
        // Whatever else a graphic's Draw depends on, beyond the rectangle, scale, colours and clip
        // mixed in below, has to be part of its ContentHash, or a change to it will not reach the
        // screen.
        signature = signature * 1099511628211ull ^ std::hash<const void*>{}(item.graphic) ^ item.graphic->ContentHash();
        for (float v : {world.x, world.y, world.width, world.height, draws.back().scale})
            mix(v);
        for (Color c : {item.graphic->GetColor(), item.graphic->Tint()}) {
            mix(c.r);
            mix(c.g);
            mix(c.b);
            mix(c.a);
        }
        if (item.clip) {
            for (float v : {item.clip->x, item.clip->y, item.clip->width, item.clip->height})
                mix(v);
        }
    }
    // The target counts too: another renderer has not received this picture yet, even when the
    // signature is the same.
    if (lastTarget == &renderer && signature == lastSignature)
        return false;
    lastTarget = &renderer;
    lastSignature = signature;

    renderer.Clear(Color::Black());
    for (const Draw& draw : draws) {
        renderer.SetClip(draw.clip);
        draw.graphic->Draw(renderer, draw.world, draw.scale);
    }
    // The last item's clip would otherwise stay set on the renderer after this call.
    renderer.SetClip(std::nullopt);
    return true;
}

GameObject* UiSystem::Raycast(Vec2 point)
{
    auto items = BuildDrawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // A graphic that is no raycast target lets the point through to what lies beneath it.
        if (!it->graphic || !it->graphic->RaycastTarget())
            continue;
        if (it->clip && !it->clip->Contains(point))
            continue;
        auto* rect = it->object->GetComponent<RectTransform>();
        if (rect && rect->WorldRect().Contains(point))
            return it->object;
    }
    return nullptr;
}

std::vector<GameObject*> UiSystem::ObjectsInDrawOrder()
{
    std::vector<GameObject*> objects;
    for (const Item& item : BuildDrawList()) {
        // The items of one object stand next to each other, so comparing with the last entry is
        // enough to list it once.
        if (objects.empty() || objects.back() != item.object)
            objects.push_back(item.object);
    }
    return objects;
}

} // namespace platform
