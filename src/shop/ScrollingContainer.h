#pragma once

#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEventData.h"

namespace df {

class Button;
class Image;
class RectTransform;

/// A horizontal pager: pages one screen wide side by side in `content`, dragged or swiped
/// between, with prev/next buttons and a row of dots. The content eases to the current page.
class ScrollingContainer : public Component, public IDragHandler {
public:
    int CurrentPage = 0;
    int TotalPages = 2;
    Handle<Button> ButtonPrev;
    Handle<Button> ButtonNext;
    /// The row of dots; its first child is the active dot, its second the inactive one, and the
    /// second is copied until there is a dot per page.
    Handle<RectTransform> PageIndicators;
    Handle<RectTransform> content;
    std::function<void(int)> PageChanged;

    void Init();
    void OpenPageInstantly(int index);
    void PrevPage();
    void NextPage();
    float PageWidth() const { return _pageWidth; }
    /// The content's x in canvas units.
    float ContentX() const;
    bool IsDragging() const { return _dragging; }
    bool DotActive(int index) const;

    bool WantsPointerEvents() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void Update() override;

    static void Describe(FieldList<ScrollingContainer>& f);

private:
    void UpdateLook();
    void LayOutPages();
    float PixelsPerUnit() const;

    float _pageWidth = 0.0f;
    float _initialX = 0.0f;
    float _velocity = 0.0f;
    float _dragSpeed = 0.0f;
    bool _dragging = false;
    bool _dragStarted = false;
    int _dragTargetPage = 0;
    std::vector<Handle<Image>> _dots;
    Color _activeDot;
    Color _inactiveDot;
};

}  // namespace df
