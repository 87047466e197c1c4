#include "app/wordprocessor/view/CursorController.h"

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIView.h"

namespace tsr {

Rect CaretRectFromDocumentPosition(const DocumentPosition* position, DocumentInfo* info,
                                   const CoreTextScrollView* view) {
    if (!position || !info || !view) return {};
    CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(position, info->GetFavourEarlierPage());
    // A page that left the window keeps only its paper; its lines are needed again here.
    if (page) page = info->GetPageInfo(page->pageNumber(), true);
    if (!page) return {};
    Point point =
        info->GetPointFromDocumentPosition(position, info->GetFavourEarlierPage(), info->GetFavourStartOfLine());
    // A position on no laid-out line sits at the page's corner rather than off it.
    if (point.x < 0 || point.y < 0) point = {0, 0};
    const float gh =
        view->TextUnitsToPixels(DocumentLayoutHelper::GetGlyphHeightAtDocumentPositionOnPageFavourStartOfLine(
            position, page, info->GetFavourStartOfLine()));
    const float gd =
        view->TextUnitsToPixels(DocumentLayoutHelper::GetGlyphDescentHeightAtDocumentPositionOnPageFavourStartOfLine(
            position, page, info->GetFavourStartOfLine()));
    const float lh =
        view->TextUnitsToPixels(DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(
            position, page, info->GetFavourStartOfLine()));
    const float ld =
        view->TextUnitsToPixels(DocumentLayoutHelper::GetDescentOfLineAtDocumentPositionOnPageFavourStartOfLine(
            position, page, info->GetFavourStartOfLine()));
    const float top = const_cast<CoreTextScrollView*>(view)->YFromPage(page->pageNumber());
    return {{view->TextUnitsToPixels(point.x), top + view->TextUnitsToPixels(point.y) + (lh - ld) - gh}, {12, gh + gd}};
}

CursorController::CursorController(CoreTextScrollView* parent) : m_parent(parent) {}

CursorController::~CursorController() = default;

UIView* CursorController::GetCursorView() {
    if (!m_cursorView) {
        m_cursorView = make<UIView>(Rect{});
        m_cursorView->setBackgroundColor(UIColor::clearColor());
        m_cursorView->setUserInteractionEnabled(false);
        m_cursorView->setHidden(true);
    }
    return m_cursorView.get();
}

void CursorController::SetVisible(bool visible) {
    m_bVisible = visible;
    GetCursorView()->setHidden(!visible);
    m_cursorView->setNeedsDisplay();
}

Rect CursorController::GetCursorRect(const DocumentPosition* position) const {
    return CaretRectFromDocumentPosition(position, m_pDocumentInfo, m_parent);
}

void CursorController::SetCursorPosition(const DocumentPosition* position, float offset) {
    const Rect rect = GetCursorRect(position);
    GetCursorView()->setFrame({{rect.origin.x + offset - 6, rect.origin.y}, rect.size});
}

}  // namespace tsr
