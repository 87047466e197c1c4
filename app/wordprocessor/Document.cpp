/*
 * Zoom and font requests are passed to the registered view through a weak reference locked anew in
 * each call, so a vanished view yields 0.0 or no font.
 */
#include "app/wordprocessor/Document.h"

#include <exception>

#include "Classes/UI/FontManager.h"
#include "platform/text/TextFont.h"

namespace tsr {

Document::Document()
    : _defaultParagraphStyle(make<StyleChange>(false, false, false, FontManager::GetDefaultFontIndex(), 10.0f,
                                               kLightOpaqueBlack, kLightNoColor)) {}

Document::~Document() = default;

void Document::unregisterView(DocumentView* view) {
    if (view && m_pDocumentView.get() == view) m_pDocumentView = nullptr;
}

float Document::GetViewScaleFactor() const {
    // The strong reference keeps the view alive until its answer is back.
    Ref<DocumentView> view = m_pDocumentView.lock();
    return view ? view->getScaleFactor() : 0.0f;
}

Ref<text::TextFont> Document::FontFromStyle(const StyleObject* style) const {
    Ref<DocumentView> view = m_pDocumentView.lock();
    return view ? view->FontFromStyle(style) : nullptr;
}

bool Document::Iterate(DocumentIterator* iterator) {
    // Only exceptions derived from std::exception turn into false; anything else thrown during the
    // walk reaches the caller.
    try {
        return DoIterate(0, 0, 1, iterator);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace tsr
