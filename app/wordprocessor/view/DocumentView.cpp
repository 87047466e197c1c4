#include "app/wordprocessor/view/DocumentView.h"

#include "app/wordprocessor/light/Block.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/DocumentObject.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/view/InsertionPoint.h"
#include "platform/text/TextFont.h"

namespace tsr {

DocumentView::DocumentView(float scaleFactor)
    : scaleFactor(scaleFactor),
      m_pInsertionPoint(make<InsertionPoint>()),
      m_pSelectionRange(make<SelectionRange>()),
      m_pUndoManager(UndoManager::initWithDelegate(this)) {}

DocumentView::~DocumentView() {
    m_pUndoManager->setDelegate(nullptr);
    if (m_pDocument) m_pDocument->unregisterView(this);
}

Ref<text::TextFont> DocumentView::FontFromStyle(const StyleObject* style) const {
    if (!style) return nullptr;
    Ref<String> name = GetFontNameFromStyle(style);
    return text::TextFont::fontWithName(name ? name->view() : std::u16string_view(),
                                        style->fontSize() * getScaleFactor());
}

Ref<String> GetFontNameFromStyle(const StyleObject* style) { return style ? style->fontNameFromStyle() : nullptr; }

}  // namespace tsr
