/*
 * Places four handle views for a document range and shows one pair of them, ordinary or paragraph,
 * by the scroll view's current mode. SetSelectionRange only moves frames and SetVisible only
 * switches which pair is shown, so a new selection needs both. The hit tests ask for the mode
 * again on their own. No range takes effect until setDocumentInfo has supplied a document.
 */
#include "app/wordprocessor/view/SelectionRangeController.h"

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/CursorController.h"
#include "app/wordprocessor/view/SelectionHandleView.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIView.h"

namespace tsr {

SelectionRangeController::SelectionRangeController(CoreTextScrollView* parent) : m_parent(parent) {
    for (int i = 0; i < 4; ++i) {
        m_handles[i] = SelectionHandleView::initWithFrame(Rect{});
        // Slots 0 and 1 are the ordinary start and end, 2 and 3 the paragraph ones. Even slots are
        // starts, and the getters and hit tests rely on this order.
        m_handles[i]->setStart(i % 2 == 0);
        m_handles[i]->setShowHandleLine(i < 2);
    }
}

namespace {

// The paragraph knob of one end: the middle of its paragraph's top edge (the start) or bottom
// edge (the end). An end outside any paragraph frame sits at its page's top left.
Rect paragraphKnobFrameForSelectionEnd(const DocumentPosition* position, bool isStart, DocumentInfo* info,
                                       CoreTextScrollView* view, float offset) {
    CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(position, false);
    ParagraphFrame* frame = page ? page->GetParagraphFrameFromDocumentPosition(position, isStart) : nullptr;
    const Rect r = frame ? view->TextRectToPixelRect(frame->GetRect()) : Rect{};
    const float top = view->YFromPage(page ? page->pageNumber() : 0);
    const float y = isStart ? r.origin.y : r.origin.y + r.size.height;
    // Taking off 6, half the knob, centres it on the edge: x 100, width 300 and offset 10 give 100
    // + 150 + 10 - 6 = 254.
    return {{r.origin.x + r.size.width / 2 + offset - 6, top + y - 6}, {12, 12}};
}

}  // namespace

SelectionRangeController::~SelectionRangeController() = default;

void SelectionRangeController::SetSelectionRange(const DocumentRange* range, float offset) {
    if (!range || !m_pDocumentInfo) return;
    m_pDocumentInfo->setFavoursStartOfLine(true);
    const DocumentPosition* ends[] = {range->GetStart(), range->GetEnd()};
    for (int i = 0; i < 2; ++i) {
        const Rect rect = CaretRectFromDocumentPosition(ends[i], m_pDocumentInfo, m_parent);
        // The frame reaches 12 above and below the caret for the knobs: a caret at (100, 200), 20
        // high, with offset 10, gives origin (104, 188) and size 12 by 44.
        m_handles[i]->setFrame({{rect.origin.x + offset - 6, rect.origin.y - 12}, {12, rect.size.height + 24}});
    }
    // The paragraph knobs move only in paragraph mode, so once that mode is turned on the range
    // has to be set again before they are in place.
    if (!m_parent || !m_parent->paragraphBasedSelection()) return;
    m_handles[2]->setFrame(paragraphKnobFrameForSelectionEnd(ends[0], true, m_pDocumentInfo, m_parent, offset));
    m_handles[3]->setFrame(paragraphKnobFrameForSelectionEnd(ends[1], false, m_pDocumentInfo, m_parent, offset));
}

void SelectionRangeController::SetVisible(bool visible) {
    const bool paragraphs = m_parent && m_parent->paragraphBasedSelection();
    for (int i = 0; i < 4; ++i) {
        const bool paragraphHandle = i >= 2;
        m_handles[i]->setHidden(!(visible && paragraphHandle == paragraphs));
        m_handles[i]->setNeedsDisplay();
    }
    m_bVisible = visible;
}

// Touches the ordinary pair alone and leaves m_bVisible as it was, so GetVisible still reports the
// last SetVisible.
void SelectionRangeController::ShowHandles(bool show) {
    m_handles[0]->setHidden(!show);
    m_handles[1]->setHidden(!show);
    m_handles[0]->setNeedsDisplay();
    m_handles[1]->setNeedsDisplay();
}

// Tests the frame without asking whether the handle is hidden. A negative inset grows the rect, so
// a 12 by 44 frame takes touches over 28 by 60.
bool SelectionRangeController::PointOverSelectionStart(Point point) const {
    const bool paragraphs = m_parent && m_parent->paragraphBasedSelection();
    return RectContainsPoint(RectInset(m_handles[paragraphs ? 2 : 0]->frame(), -8, -8), point);
}

bool SelectionRangeController::PointOverSelectionEnd(Point point) const {
    const bool paragraphs = m_parent && m_parent->paragraphBasedSelection();
    return RectContainsPoint(RectInset(m_handles[paragraphs ? 3 : 1]->frame(), -8, -8), point);
}

}  // namespace tsr
