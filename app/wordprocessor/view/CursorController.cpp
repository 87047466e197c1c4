#include "app/wordprocessor/view/CursorController.h"

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/CursorView.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIView.h"

namespace tsr {

Rect CaretRectFromDocumentPosition(const DocumentPosition* position, DocumentInfo* info,
                                   const CoreTextScrollView* view) {
    // Without a layout every measure is 0: the caret's width at the first page's top left.
    const Rect unplaced{{0, 0}, {12, 0}};
    if (!position || !info || !view) return unplaced;
    CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(position, info->GetFavourEarlierPage());
    // A page that left the window keeps only its paper; its lines are needed again here.
    if (page) page = info->GetPageInfo(page->pageNumber(), true);
    if (!page) return unplaced;
    Point point =
        info->GetPointFromDocumentPosition(position, info->GetFavourEarlierPage(), info->GetFavourStartOfLine());
    // A position on no laid-out line sits at the page's corner rather than off it.
    if (point.x < 0 || point.y < 0) point = {0, 0};
    float gh = view->TextUnitsToPixels(DocumentLayoutHelper::GetGlyphHeightAtDocumentPositionOnPageFavourStartOfLine(
        position, page, info->GetFavourStartOfLine()));
    float gd =
        view->TextUnitsToPixels(DocumentLayoutHelper::GetGlyphDescentHeightAtDocumentPositionOnPageFavourStartOfLine(
            position, page, info->GetFavourStartOfLine()));
    const float lh =
        view->TextUnitsToPixels(DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(
            position, page, info->GetFavourStartOfLine()));
    const float ld =
        view->TextUnitsToPixels(DocumentLayoutHelper::GetDescentOfLineAtDocumentPositionOnPageFavourStartOfLine(
            position, page, info->GetFavourStartOfLine()));
    // A line without glyphs at the position (an empty paragraph, the only one of a new document)
    // gives the caret its own height, not a line's-bottom point that shows nothing.
    if (gh <= 0) {
        gh = lh - ld;
        gd = ld;
    }
    const float top = const_cast<CoreTextScrollView*>(view)->YFromPage(page->pageNumber());
    return {{view->TextUnitsToPixels(point.x), top + view->TextUnitsToPixels(point.y) + (lh - ld) - gh}, {12, gh + gd}};
}

CursorController::CursorController(CoreTextScrollView* parent) : m_parent(parent) {}

CursorController::~CursorController() {
    if (m_timer) RunLoop::mainRunLoop().invalidateTimer(m_timer);
}

UIView* CursorController::GetCursorView() {
    if (!m_cursorView) {
        m_cursorView = make<CursorView>(Rect{});
        m_cursorView->setBackgroundColor(UIColor::clearColor());
        m_cursorView->setUserInteractionEnabled(false);
        m_cursorView->setHidden(true);
        // Faded out until the first flash step or ForceFlashOn.
        m_cursorView->setAlpha(0);
    }
    return m_cursorView.get();
}

void CursorController::SetVisible(bool visible) {
    m_bVisible = visible;
    GetCursorView()->setHidden(!visible);
    if (m_timer) RunLoop::mainRunLoop().invalidateTimer(m_timer);
    m_timer = 0;
    if (visible) {
        // The controller outlives no scroll view that owns it, but a timer may outlive both.
        WeakRef<CursorController> weak(this);
        m_timer = RunLoop::mainRunLoop().scheduleTimer(0.5, true, [weak] {
            if (Ref<CursorController> alive = weak.lock()) alive->flash();
        });
    }
    m_cursorView->setNeedsDisplay();
}

void CursorController::flash() {
    m_bFlashOn = !m_bFlashOn;
    UIView* caret = GetCursorView();
    const double alpha = m_bFlashOn ? 1.0 : 0.0;
    UIView::animateWithDuration(0.2, [caret, alpha] { caret->setAlpha(alpha); });
}

void CursorController::ForceFlashOn() {
    m_bFlashOn = false;
    if (m_timer) flash();
}

Rect CursorController::GetCursorRect(const DocumentPosition* position) const {
    return CaretRectFromDocumentPosition(position, m_pDocumentInfo, m_parent);
}

void CursorController::SetCursorPosition(const DocumentPosition* position, float offset) {
    const Rect rect = GetCursorRect(position);
    GetCursorView()->setFrame({{rect.origin.x + offset - 6, rect.origin.y}, rect.size});
    ForceFlashOn();
}

}  // namespace tsr
