#include "app/wordprocessor/view/SelectionRangeController.h"

#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/CursorController.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIView.h"

namespace tsr {

SelectionRangeController::SelectionRangeController(CoreTextScrollView* parent) : m_parent(parent) {
    for (Ref<UIView>& handle : m_handles) {
        handle = make<UIView>(Rect{});
        handle->setBackgroundColor(UIColor::clearColor());
        handle->setUserInteractionEnabled(false);
    }
}

SelectionRangeController::~SelectionRangeController() = default;

void SelectionRangeController::SetSelectionRange(const DocumentRange* range, float offset) {
    if (!range || !m_pDocumentInfo) return;
    m_pDocumentInfo->setFavoursStartOfLine(true);
    const DocumentPosition* ends[] = {range->GetStart(), range->GetEnd()};
    for (int i = 0; i < 2; ++i) {
        const Rect rect = CaretRectFromDocumentPosition(ends[i], m_pDocumentInfo, m_parent);
        m_handles[i]->setFrame({{rect.origin.x + offset - 6, rect.origin.y - 12}, {12, rect.size.height + 24}});
    }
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

void SelectionRangeController::ShowHandles(bool show) {
    m_handles[0]->setHidden(!show);
    m_handles[1]->setHidden(!show);
}

bool SelectionRangeController::PointOverSelectionStart(Point point) const {
    const bool paragraphs = m_parent && m_parent->paragraphBasedSelection();
    return RectContainsPoint(RectInset(m_handles[paragraphs ? 2 : 0]->frame(), -8, -8), point);
}

bool SelectionRangeController::PointOverSelectionEnd(Point point) const {
    const bool paragraphs = m_parent && m_parent->paragraphBasedSelection();
    return RectContainsPoint(RectInset(m_handles[paragraphs ? 3 : 1]->frame(), -8, -8), point);
}

}  // namespace tsr
