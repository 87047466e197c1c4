// The document view's share of its pages' floating objects: which frame view a long press is
// dragging from one page to another.
#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"

namespace tsr {

void CoreTextScrollView::SetFrameViewBeingDragged(BaseOfficeDocumentFrameView* view) {
    m_pFrameViewBeingDragged = view;
}

BaseOfficeDocumentFrameView* CoreTextScrollView::GetFrameViewBeingDragged() const {
    return m_pFrameViewBeingDragged.get();
}

}  // namespace tsr
