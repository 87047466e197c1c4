#include "Classes/UI/wordprocessor/LayoutView.h"

namespace tsr {

void LayoutView::layoutSubviews() {
    UIView::layoutSubviews();
    if (auto* delegate = dynamic_cast<LayoutViewDelegate*>(m_controller)) delegate->layoutSubviews();
}

}  // namespace tsr
