/*
 * Runs a horizontal pager in which CurrentPage is the target and the content's x eases towards
 * _initialX minus one page width per page. Init comes first: it records the resting x, fills the
 * row of dots and wires the buttons. Buttons and finished drags change CurrentPage and call
 * UpdateLook, which also reports the page through PageChanged; Update then does the moving. During
 * a drag OnDrag owns the content's x and Update leaves it alone.
 */
#include "shop/ScrollingContainer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace df {

static const ComponentRegistration<ScrollingContainer> kPager("ScrollingContainer", &ScrollingContainer::Describe);

void ScrollingContainer::Describe(FieldList<ScrollingContainer>& f) {
    f("CurrentPage", &ScrollingContainer::CurrentPage)("TotalPages", &ScrollingContainer::TotalPages);
    f("ButtonPrev", &ScrollingContainer::ButtonPrev)("ButtonNext", &ScrollingContainer::ButtonNext);
    f("PageIndicators", &ScrollingContainer::PageIndicators)("content", &ScrollingContainer::content);
}

// Screen pixels per canvas unit, taken from the content's parent: at a scale of 2, a pointer delta
// of 100 moves the content by 50. OnDrag divides by the result, so a missing parent or a scale
// near zero gives 1.
float ScrollingContainer::PixelsPerUnit() const {
    RectTransform* c = content.Get();
    RectTransform* parent = c ? c->ParentRect() : nullptr;
    float s = parent ? parent->LocalToScreen().ScaleX() : 1.0f;
    return s > 1e-6f ? s : 1.0f;
}

void ScrollingContainer::LayOutPages() {
    RectTransform* c = content.Get();
    if (!c) return;
    // A page per screen: each page is as wide as the pager's own rect, side by side.
    auto* self = GetGameObject().GetComponent<RectTransform>();
    float width = self ? self->Size().x : 0.0f;
    // Without a width the layout stays as it is; Update tries again next frame.
    if (width <= 0.0f) return;
    // After a resize the position is kept as a fraction of a page: with _initialX 0 and width 200,
    // x = -300 is page 1.5, which becomes x = -600 at width 400. With no earlier width,
    // CurrentPage decides.
    if (std::fabs(width - _pageWidth) > 0.01f) {
        float page = _pageWidth > 0.0f ? (_initialX - ContentX()) / _pageWidth : static_cast<float>(CurrentPage);
        _pageWidth = width;
        if (!_dragging) c->anchoredPosition.x = _initialX - _pageWidth * page;
    }
    int i = 0;
    for (Transform* child : c->GetTransform().Children()) {
        auto* rt = child->GetGameObject().GetComponent<RectTransform>();
        if (!rt) continue;
        rt->anchorMin = {0.0f, 0.0f};
        rt->anchorMax = {0.0f, 1.0f};
        rt->pivot = {0.0f, 0.5f};
        rt->sizeDelta = {_pageWidth, 0.0f};
        // `i` counts just the children that have a rect, so the others leave no gap.
        rt->anchoredPosition = {_pageWidth * static_cast<float>(i++), 0.0f};
    }
}

void ScrollingContainer::Init() {
    if (RectTransform* c = content.Get()) _initialX = c->anchoredPosition.x;
    // Zero marks the width as unknown, so LayOutPages places the content by CurrentPage.
    _pageWidth = 0.0f;
    LayOutPages();
    _dots.clear();
    if (RectTransform* row = PageIndicators.Get()) {
        Transform& t = row->GetTransform();
        if (t.ChildCount() >= 2) {
            // The two colours have to be read before UpdateLook repaints the dots by page.
            auto* active = t.GetChild(0)->GetGameObject().GetComponent<Image>();
            auto* inactive = t.GetChild(1)->GetGameObject().GetComponent<Image>();
            if (active) _activeDot = active->color;
            if (inactive) _inactiveDot = inactive->color;
            while (t.ChildCount() < TotalPages) GetScene().Instantiate(t.GetChild(1)->GetGameObject(), &t);
        }
        // Collected after the copying, so that the new dots are included.
        for (Transform* dot : t.Children()) _dots.push_back(dot->GetGameObject().GetComponent<Image>());
    }
    if (Button* b = ButtonPrev.Get()) b->onClick.Add([this] { PrevPage(); });
    if (Button* b = ButtonNext.Get()) b->onClick.Add([this] { NextPage(); });
    UpdateLook();
}

float ScrollingContainer::ContentX() const {
    RectTransform* c = content.Get();
    return c ? c->anchoredPosition.x : 0.0f;
}

bool ScrollingContainer::DotActive(int index) const {
    if (index < 0 || index >= static_cast<int>(_dots.size())) return false;
    Image* dot = _dots[static_cast<size_t>(index)].Get();
    return dot && dot->color == _activeDot;
}

// PageChanged fires on each call, also from Init and when OpenPageInstantly reopens the current
// page, so a listener must cope with an unchanged page.
void ScrollingContainer::UpdateLook() {
    if (Button* b = ButtonPrev.Get()) b->GetGameObject().SetActive(CurrentPage > 0);
    if (Button* b = ButtonNext.Get()) b->GetGameObject().SetActive(CurrentPage < TotalPages - 1);
    for (size_t i = 0; i < _dots.size(); ++i)
        if (Image* dot = _dots[i].Get()) dot->color = static_cast<int>(i) == CurrentPage ? _activeDot : _inactiveDot;
    if (PageChanged) PageChanged(CurrentPage);
}

void ScrollingContainer::OpenPageInstantly(int index) {
    // The inner max keeps the upper bound at 0 when there are no pages; clamp needs its bounds in
    // order.
    CurrentPage = std::clamp(index, 0, std::max(TotalPages - 1, 0));
    _velocity = 0.0f;
    // Comes before the jump, because it may change the _pageWidth that the jump uses.
    LayOutPages();
    if (RectTransform* c = content.Get()) c->anchoredPosition.x = _initialX - _pageWidth * static_cast<float>(CurrentPage);
    UpdateLook();
}

void ScrollingContainer::PrevPage() {
    if (CurrentPage <= 0) return;
    --CurrentPage;
    UpdateLook();
}

void ScrollingContainer::NextPage() {
    if (CurrentPage >= TotalPages - 1) return;
    ++CurrentPage;
    UpdateLook();
}

void ScrollingContainer::Update() {
    LayOutPages();
    RectTransform* c = content.Get();
    if (!c || _dragging) return;
    float target = _initialX - _pageWidth * static_cast<float>(CurrentPage);
    // Unscaled time keeps the pager moving while game time is slowed or stopped. _velocity carries
    // the speed from frame to frame.
    c->anchoredPosition.x = Mathf::SmoothDamp(c->anchoredPosition.x, target, _velocity, 0.1f, 1e9f, GetTime().UnscaledDeltaTime());
}

void ScrollingContainer::OnBeginDrag(const PointerEventData&) {
    // The press only starts the drag; the content follows from the next move on.
    _dragging = true;
    _dragStarted = false;
    _dragSpeed = 0.0f;
    _dragTargetPage = CurrentPage;
}

void ScrollingContainer::OnDrag(const PointerEventData& e) {
    if (!_dragging) OnBeginDrag(e);
    if (!_dragStarted) {
        _dragStarted = true;
        return;
    }
    RectTransform* c = content.Get();
    if (!c || _pageWidth <= 0.0f) return;
    float dx = e.delta.x / PixelsPerUnit();
    float dt = GetTime().UnscaledDeltaTime();
    // A frame of zero length keeps the previous speed instead of dividing by zero.
    if (dt > 0.0f) _dragSpeed = dx / dt;
    // The content may overshoot by half a page at both ends: with 4 pages of width 100 and
    // _initialX 0, x stays between -350 and 50.
    float lo = _initialX - _pageWidth * (static_cast<float>(TotalPages) - 0.5f), hi = _initialX + _pageWidth * 0.5f;
    c->anchoredPosition.x = std::clamp(c->anchoredPosition.x + dx, lo, hi);
    // A flick carries on half a second's worth, so a quick short swipe still turns the page.
    float aim = (_initialX - (c->anchoredPosition.x + 0.5f * _dragSpeed)) / _pageWidth;
    // With _initialX 0 and width 400, x = -440 at a speed of -600 per second aims at 740 / 400 =
    // 1.85, so page 2; at rest the same x gives 1.1, so page 1.
    int page = static_cast<int>(std::nearbyint(aim));
    // One drag turns one page at most, however fast it was.
    page = std::clamp(page, CurrentPage - 1, CurrentPage + 1);
    _dragTargetPage = std::clamp(page, 0, std::max(TotalPages - 1, 0));
}

void ScrollingContainer::OnEndDrag(const PointerEventData&) {
    _dragging = false;
    _velocity = 0.0f;
    // An unchanged page raises no PageChanged; Update simply eases the content back.
    if (_dragTargetPage == CurrentPage) return;
    CurrentPage = _dragTargetPage;
    UpdateLook();
}

}  // namespace df
