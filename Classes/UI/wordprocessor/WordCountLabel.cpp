#include "Classes/UI/wordprocessor/WordCountLabel.h"

namespace tsr {

void WordCountLabel::touchesEnded(const UITouchSet&, UIEvent*) {
    // Not passed on: the page under the badge must not take the touch as a tap on the text.
    if (m_viewDelegate) m_viewDelegate->wordCountLabelWasTouched();
}

}  // namespace tsr
