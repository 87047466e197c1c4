// The view's own zooms (onto the caret, onto a selected floating object, right out), what it does
// while a pinch scales its content and once a zoom is committed, rotation keeping the page at the
// top edge, and scrolling the caret into view. Every zoom ends the same way: the platform's zoom
// is folded into the committed scale factor and the pages are laid out at the new scale.
#include <algorithm>
#include <cmath>

#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/CursorController.h"
#include "app/wordprocessor/view/SelectionRangeController.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "platform/ui/UIApplication.h"

namespace tsr {

namespace {

bool documentBound(const CoreTextScrollView* view) {
    const DocumentInfo* info = view->documentInfo();
    return info && info->document();
}

// The horizontal origin of the pages, which the caret's and handles' x leave out.
float pagesOrigin(const CoreTextScrollView* view) {
    const CoreTextPageView* middle = view->pageViewInSlot(1);
    return middle && middle->pageInfo() ? middle->frame().origin.x : 0;
}

}  // namespace

bool CoreTextScrollView::isPhone() const {
    return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Phone;
}

Rect CoreTextScrollView::zoomRectForScrollView(const UIScrollView* view, float scale, Point centre) const {
    const Size size = view->frame().size;
    const float width = size.width / scale;
    const float height = size.height / scale;
    return {{std::max(0.0f, centre.x - width / 2), std::max(0.0f, centre.y - height / 2)}, {width, height}};
}

void CoreTextScrollView::zoomToCGRect(const Rect& rect) {
    const Point centre{rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
    const Rect target = zoomRectForScrollView(this, kOwnZoomFactor, centre);
    m_bAutoZooming = true;
    Ref<CoreTextScrollView> self(this);
    UIView::animateWithDuration(
        kOwnZoomDuration, [&] { zoomToRect(target, false); }, [self](bool) { self->zoomToCaretFinished(); });
}

void CoreTextScrollView::zoomToSelectedObject() {
    CoreTextPageView* page = GetActivePageView();
    BaseOfficeDocumentFrameView* object = page ? page->activeFrameView() : nullptr;
    if (!object) return;
    Rect rect = page->convertRectToView(object->frame(), this);
    // The object's lower edge becomes the zoom's centre, so that it ends in the upper half.
    rect.origin.y += rect.size.height / 2;
    zoomToCGRect(rect);
}

void CoreTextScrollView::zoomToCaret() {
    DocumentInfo* info = documentInfo();
    if (!info || !info->insertionPoint()) return;
    Rect caret = GetOrCreateCursorController()->GetCursorRect(info->insertionPoint());
    caret.origin.x += pagesOrigin(this);
    zoomToCGRect(caret);
}

void CoreTextScrollView::zoomCaretToTopLeftOfView() {
    DocumentInfo* info = documentInfo();
    if (!info || !info->insertionPoint()) return;
    CursorController* cursor = GetOrCreateCursorController();
    Rect caret = cursor->GetCursorRect(info->insertionPoint());
    caret.origin.x += pagesOrigin(this);
    const Point centre{caret.origin.x + caret.size.width / 2, caret.origin.y + caret.size.height / 2};
    // Marked as the view's own zoom for the length of the call, so that the owner commits it once,
    // through zoomToCaretFinished, and not also as a pinch's end.
    m_bAutoZooming = true;
    zoomToRect(zoomRectForScrollView(this, kOwnZoomFactor, centre), false);
    zoomToCaretFinished();
    // Asked again: the owner has laid the pages out at the new scale.
    caret = cursor->GetCursorRect(info->insertionPoint());
    setContentOffset({caret.origin.x + pagesOrigin(this) - 10, caret.origin.y - 10}, false);
}

void CoreTextScrollView::ZoomRightOut() {
    m_bAutoZooming = true;
    Ref<CoreTextScrollView> self(this);
    UIView::animateWithDuration(
        kOwnZoomDuration, [&] { setZoomScale(minimumZoomScale(), false); },
        [self](bool) { self->zoomToCaretFinished(); });
}

void CoreTextScrollView::zoomToCaretFinished() {
    if (!documentBound(this)) return;
    didFinishZooming();
    m_bAutoZooming = false;
    if (m_viewDelegate) m_viewDelegate->scrollViewDidEndZooming(this, GetContentWrapperView(), float(zoomScale()));
}

void CoreTextScrollView::didZoom() {
    // Caret and handles are the scroll view's own subviews: the content scales under them.
    SetCaretVisible(false);
    if (m_pSelectionRangeController) m_pSelectionRangeController->SetVisible(false);
    RepositionCommentsPanel();
}

void CoreTextScrollView::didFinishZooming() {
    DocumentInfo* info = documentInfo();
    if (!documentBound(this) || !info->GetSelectionRange()) return;
    if (info->GetSelectionRange()->IsEmpty()) {
        if (!isFirstResponder()) return;
        GetOrCreateCursorController()->SetVisible(true);
        updateCursorPosition();
    } else {
        updateCursorPosition();
    }
}

void CoreTextScrollView::CommitZoom(double platformScale, const Rect& appRect) {
    const double lowest = minimumZoomScale(), highest = maximumZoomScale();
    // A stored or crafted scale is brought within the limits before anything is laid out at it.
    double scale = std::isfinite(platformScale) ? std::clamp(platformScale, lowest, highest) : 1.0;
    const float committed = float(double(m_fScaleFactor) * scale);
    if (!std::isfinite(committed) || committed <= 0 || committed > kMostScale) scale = 1;
    const Point offset = contentOffset();
    if (scale != 1) SetScaleFactor(committed);
    // The platform's zoom goes back to 1 with limits that hold it, then takes the limits
    // relative to the new scale.
    setMinimumZoomScale(std::min(1.0, lowest / scale));
    setMaximumZoomScale(std::max(1.0, highest / scale));
    setZoomScale(1);
    setMinimumZoomScale(lowest / scale);
    setMaximumZoomScale(highest / scale);
    const float s = m_fScaleFactor;
    m_outerframe = {{appRect.origin.x * s, appRect.origin.y * s}, {appRect.size.width * s, appRect.size.height * s}};
    recalculateContentSize();
    layoutPages();
    setContentOffset(offset);
    const Point lo = minimumContentOffset(), hi = maximumContentOffset();
    setContentOffset(
        {std::clamp(offset.x, lo.x, std::max(lo.x, hi.x)), std::clamp(offset.y, lo.y, std::max(lo.y, hi.y))});
}

void CoreTextScrollView::willRotate() {
    const int32_t page = PageFromY(contentOffset().y);
    m_iPageBeforeRotation = page == kNoPage ? 0 : page;
}

void CoreTextScrollView::didRotate() {
    recalculateContentSize();
    layoutPages();
    DocumentInfo* info = documentInfo();
    if (!documentBound(this)) return;
    DocumentRange* selection = info->GetSelectionRange();
    if (selection && selection->IsEmpty()) {
        if (isFirstResponder()) GetOrCreateCursorController()->SetVisible(true);
    } else if (selection) {
        updateCursorPosition();
    }
    setContentOffset({0, YFromPage(m_iPageBeforeRotation)}, false);
}

void CoreTextScrollView::scrollCaretIntoView(bool force, bool animated, bool useStart, float margin) {
    DocumentInfo* info = documentInfo();
    DocumentRange* selection = info ? info->GetSelectionRange() : nullptr;
    if (!selection || !info->insertionPoint()) return;
    if ((!selection->IsEmpty() && !force) || m_bAutoZooming) return;
    const Point p = GetPointFromDocumentPosition(useStart ? selection->GetStart() : selection->GetEnd());
    // The line's height is taken at the insertion point even when the target is the other end.
    DocumentPosition* insertion = info->insertionPoint();
    CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(insertion, false);
    if (page) page = info->GetPageInfo(page->pageNumber(), true);
    const float h =
        page ? TextUnitsToPixels(DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(
                   insertion, page, info->GetFavourStartOfLine()))
             : 0;
    const Rect f = frame();
    const float top = float(contentInset().top);
    Point o = contentOffset();
    bool moved = false;
    if (p.y + h > o.y + f.size.height) {
        o.y = std::max(0.0f, p.y + h - f.size.height + margin);
        moved = true;
    } else if (p.y < o.y + top) {
        o.y = std::max(-top, p.y - f.origin.y - top);
        moved = true;
    }
    if (moved) setContentOffset(o, animated);
    if (isPhone()) {
        Point now = contentOffset();
        bool across = false;
        if (p.x > now.x + f.size.width) {
            now.x = std::max(0.0f, p.x - f.size.width + margin);
            across = true;
        } else if (p.x < now.x) {
            now.x = std::max(0.0f, p.x - f.origin.x - margin);
            across = true;
        }
        if (across) setContentOffset(now, animated);
        moved = moved || across;
    }
    if (moved && m_bWillShowMenu) {
        m_bWillShowMenu = false;
        m_bReshowMenuAfterScroll = true;
    }
}

}  // namespace tsr
