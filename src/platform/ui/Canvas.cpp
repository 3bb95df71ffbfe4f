/*
 * Lays out a canvas's object tree, fills a draw list from it and finds the graphic under a screen
 * point. Drawing and raycasting both run the layout first, then walk the tree depth-first from a
 * root state holding the canvas rect and scale. Enter derives each object's rect, transform, alpha
 * and clip from its parent's state, so both walks agree on placement. They stop at nested
 * canvases, while the layout pass goes through them. Enabling and disabling add the canvas to the
 * scene's UiSystem and remove it.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace df {

namespace {
void DescribeCanvas(FieldList<Canvas>& f) {
    f("scaleMode", &Canvas::scaleMode)("referenceResolution", &Canvas::referenceResolution)(
        "matchWidthOrHeight", &Canvas::matchWidthOrHeight)("constantScale", &Canvas::constantScale)(
        "sortingOrder", &Canvas::sortingOrder);
}
const ComponentRegistration<Canvas> kCanvas("Canvas", &DescribeCanvas);

// Copies of the child lists, so hooks that re-parent objects do not break a walk.
std::vector<GameObject*> ChildrenOf(const GameObject& obj) {
    const auto& children = obj.GetTransform().Children();
    std::vector<GameObject*> out;
    out.reserve(children.size());
    for (Transform* t : children) out.push_back(&t->GetGameObject());
    return out;
}

void LayoutTree(GameObject& obj) {
    if (!obj.ActiveInHierarchy()) return;
    std::vector<UiLayoutController*> controllers;
    for (const auto& c : obj.Components())
        if (c->IsActiveAndEnabled() && !c->DestroyRequested())
            if (auto* l = dynamic_cast<UiLayoutController*>(c.get())) controllers.push_back(l);
    // Lower priorities run first, and equal ones keep their component order. Children follow only
    // after all controllers here, so they work from rects their parent has already settled.
    std::stable_sort(controllers.begin(), controllers.end(),
                     [](auto* a, auto* b) { return a->LayoutPriority() < b->LayoutPriority(); });
    for (auto* l : controllers) l->ApplyLayout();
    for (GameObject* child : ChildrenOf(obj)) LayoutTree(*child);
}

// State handed down the tree while walking it.
struct WalkState {
    Rect rect;
    Affine2 toScreen;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool clip = false;
    Rect clipRect;
};

// Places obj inside its parent's state; false when the subtree is inactive.
bool Enter(GameObject& obj, const WalkState& parent, bool isRoot, WalkState& s) {
    if (!obj.ActiveInHierarchy()) return false;
    s = parent;
    // The root's rect and scale are already in the state passed in. An object without a
    // RectTransform inherits its parent's rect and transform unchanged.
    if (!isRoot)
        if (auto* rt = obj.GetComponent<RectTransform>()) rt->ComputeInParent(parent.rect, parent.toScreen, s.rect, s.toScreen);
    if (auto* g = obj.GetComponent<CanvasGroup>(); g && g->IsActiveAndEnabled()) {
        // Alpha 0.5 inside a group of 0.5 gives 0.25, or stays 0.5 when parent groups are ignored.
        s.alpha = g->ignoreParentGroups ? g->alpha : s.alpha * g->alpha;
        s.blocksRaycasts = g->ignoreParentGroups ? g->blocksRaycasts : s.blocksRaycasts && g->blocksRaycasts;
    }
    if (auto* m = obj.GetComponent<RectMask>(); m && m->IsActiveAndEnabled()) {
        // Clip rects are kept in screen space, so nested masks can be intersected directly
        // whatever their own transforms are.
        Rect bounds = UiRects::Bounds(s.rect, s.toScreen);
        s.clipRect = s.clip ? UiRects::Intersect(s.clipRect, bounds) : bounds;
        s.clip = true;
    }
    return true;
}

void DrawTree(GameObject& obj, const WalkState& parent, bool isRoot, UiDrawList& out) {
    WalkState s;
    if (!Enter(obj, parent, isRoot, s) || s.alpha <= 0.0f) return;
    UiDrawContext ctx{&out, s.rect, s.toScreen, s.alpha, s.clip, s.clipRect};
    for (const auto& c : obj.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled() && !g->culled && !g->DestroyRequested())
            g->Populate(ctx);
    // A child with its own Canvas is left to that canvas.
    for (GameObject* child : ChildrenOf(obj))
        if (!child->GetComponent<Canvas>()) DrawTree(*child, s, false, out);
}

void RaycastTree(GameObject& obj, const WalkState& parent, bool isRoot, Vec2 point, Graphic*& hit) {
    WalkState s;
    if (!Enter(obj, parent, isRoot, s)) return;
    // Failing this skips only the object's own graphics. The children are still visited, since a
    // group below that ignores its parents can accept raycasts again.
    if (s.blocksRaycasts && (!s.clip || s.clipRect.Contains(point))) {
        Affine2 inv;
        // Without an inverse there is no local point to test, so the object cannot be hit.
        if (s.toScreen.Inverse(inv)) {
            Vec2 local = inv.Apply(point);
            // A later match replaces an earlier one, so children win over their parent and later
            // siblings over earlier ones.
            for (const auto& c : obj.Components())
                if (auto* g = dynamic_cast<Graphic*>(c.get());
                    g && g->raycastTarget && g->IsActiveAndEnabled() && !g->culled && !g->DestroyRequested() &&
                    g->HitTest(local, s.rect))
                    hit = g;
        }
    }
    for (GameObject* child : ChildrenOf(obj))
        if (!child->GetComponent<Canvas>()) RaycastTree(*child, s, false, point, hit);
}

// The whole canvas in canvas units, scaled to screen pixels.
WalkState RootStateOf(const Canvas& canvas) {
    WalkState root;
    Vec2 size = canvas.Size();
    root.rect = {0, 0, size.x, size.y};
    float s = canvas.ScaleFactor();
    // Size() divides the screen by this same factor: 1920 pixels at scale 2 are 960 units, which
    // this turns back into 1920.
    root.toScreen = Affine2::Scale({s, s});
    return root;
}
}  // namespace

void Canvas::Awake() {
    if (!GetGameObject().GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    UiSystem& ui = GetScene().GetSystem<UiSystem>();
    // Taken once, so a canvas that is disabled and enabled again keeps its number.
    if (_sequence == 0) _sequence = ui.NextSequence();
    ui.AddCanvas(this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = GetScene().FindSystem<UiSystem>()) ui->RemoveCanvas(this);
}

Vec2 Canvas::ScreenSize() const {
    // The canvas's own size counts only when both sides are positive; otherwise the UiSystem's
    // screen size is used.
    if (_screenSize.x > 0 && _screenSize.y > 0) return _screenSize;
    return GetScene().GetSystem<UiSystem>().ScreenSize();
}

float Canvas::ScaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScale > 0 ? constantScale : 1.0f;
    Vec2 screen = ScreenSize();
    // Falling back to 1 keeps zero or negative sizes out of the logarithms below and the division
    // in Size().
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // Blending in log space keeps the factor symmetric: a screen twice as wide and half as tall
    // as the reference, at match 0.5, scales by 1.
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    // With a 1000x500 reference and a 2000x500 screen, logW is 1 and logH is 0: match 0 gives 2,
    // match 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(Mathf::LerpUnclamped(logW, logH, Mathf::Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::Size() const {
    float s = ScaleFactor();
    return ScreenSize() / s;
}

void Canvas::UpdateLayout() { LayoutTree(GetGameObject()); }

void Canvas::LayoutSubtree(GameObject& root) { LayoutTree(root); }

void Canvas::BuildDrawList(UiDrawList& out) {
    if (!IsActiveAndEnabled()) return;
    // Controllers may move or resize rects, so they run before the walk reads them.
    UpdateLayout();
    WalkState root = RootStateOf(*this);
    DrawTree(GetGameObject(), root, true, out);
}

Graphic* Canvas::Raycast(Vec2 screenPoint) {
    if (!IsActiveAndEnabled()) return nullptr;
    UpdateLayout();
    WalkState root = RootStateOf(*this);
    // Stays null when no graphic accepts the point.
    Graphic* hit = nullptr;
    RaycastTree(GetGameObject(), root, true, screenPoint, hit);
    return hit;
}

}  // namespace df
