/*
 * Keeps the root's link to its view, starts tree walks, runs the clean-up passes and copies the
 * document. Each pass is a short-lived iterator handed to Iterate, which turns a standard
 * exception thrown during the walk into false. Zoom and font requests go to the registered view
 * and get a neutral answer once it is gone.
 */
#include "app/wordprocessor/light/Document.h"

#include <exception>

#include "Classes/UI/foundation/FontManager.h"
#include "app/wordprocessor/light/CleanupDocumentIterators.h"
#include "app/wordprocessor/light/DocumentObject.h"
#include "platform/text/TextFont.h"

namespace tsr {

namespace {

// One pass over the tree: made, handed to one walk, released.
template <class Pass, class... Arguments>
bool runDocumentCleanupPass(Document* document, Arguments... arguments) {
    // The pass lives on the stack for this one walk, so no reference to it may outlive the call.
    Pass pass(arguments...);
    return document->Iterate(&pass);
}

}  // namespace

Document::Document()
    : _pageLayout(make<PageLayoutObject>()),
      _defaultParagraphStyle(make<StyleChange>(false, false, false, FontManager::GetDefaultFontIndex(), 10.0f,
                                               kLightOpaqueBlack, kLightNoColor)) {}

Document::~Document() = default;

void Document::unregisterView(const Object* view) {
    // A view replaced by a later registerView no longer matches, so its late call leaves the newer
    // one registered. Both pointers are cleared together because m_pViewMetrics is a plain pointer
    // that cannot tell when the view dies.
    if (view && m_pDocumentView.get() == view) {
        m_pDocumentView = nullptr;
        m_pViewMetrics = nullptr;
    }
}

float Document::GetViewScaleFactor() const {
    // The strong reference keeps the view alive until the call returns; m_pViewMetrics may be
    // followed only while it is held.
    Ref<Object> view = m_pDocumentView.lock();
    return view && m_pViewMetrics ? m_pViewMetrics->getScaleFactor() : 0.0f;
}

Ref<text::TextFont> Document::FontFromStyle(const StyleObject* style) const {
    Ref<Object> view = m_pDocumentView.lock();
    return view && m_pViewMetrics ? m_pViewMetrics->FontFromStyle(style) : nullptr;
}

void Document::setWidth(int32_t width) {
    // The pass's result is dropped, so a walk that stops early leaves the nodes it did not reach
    // at their old width.
    DocumentObjectContainer::setWidth(width);
    runDocumentCleanupPass<SetWidthObjectIterator>(this);
}

void Document::updateInsertionPoint(InsertionPoint* insertionPoint, Point point) {
    DocumentObjectContainer* container = documentObjectContainerFromPoint(point);
    if (!container) return;
    // The base method is named explicitly: calling this override again would find the same
    // container and recurse without end.
    if (container == this) DocumentObjectContainer::updateInsertionPoint(insertionPoint, point);
    else container->updateInsertionPoint(insertionPoint, point);
}

bool Document::Iterate(DocumentIterator* iterator) {
    try {
        return DoIterate(0, 0, 1, iterator);
    } catch (const std::exception&) {
        return false;
    }
}

bool Document::RemoveEmptyTextBlocks() { return runDocumentCleanupPass<EmptyTextBlockRemoverDocumentIterator>(this); }
bool Document::EnsureNoEmptyContainers() {
    return runDocumentCleanupPass<EnsureNoEmptyContainersDocumentIterator>(this);
}
bool Document::EnsureImagesHaveStyles() {
    return runDocumentCleanupPass<EnsureImagesHaveStyleDocumentIterator>(this, static_cast<const Document*>(this));
}
bool Document::EnsurePrintableCharacters() {
    return runDocumentCleanupPass<EnsurePrintableCharactersDocumentIterator>(this);
}
bool Document::RemoverTrailingWhitespace() {
    return runDocumentCleanupPass<RemoverTrailingWhitespaceDocumentIterator>(this);
}
bool Document::SplitTextBlockParagraphs() {
    return runDocumentCleanupPass<SplitTextBlockParagraphDocumentIterator>(this);
}

bool Document::EnsureValidDocumentOnLoad() {
    bool walked = EnsureNoEmptyContainers();
    // The pass stands left of && so that it runs even after an earlier one failed; the other order
    // would skip it.
    walked = EnsureImagesHaveStyles() && walked;
    return EnsurePrintableCharacters() && walked;
}

bool Document::EnsureValidDocumentOnSave() { return RemoverTrailingWhitespace(); }

int32_t Document::documentObject(const BaseChildObject* a, const BaseChildObject* b) const {
    // These checks come before the identity test, so two nulls give -1, not 0.
    if (!a) return -1;
    if (!b) return 1;
    if (a == b) return 0;
    const int32_t indexA = indexOfTopLevelDocumentObject(a), indexB = indexOfTopLevelDocumentObject(b);
    return indexA < indexB ? -1 : 1;
}

Ref<BaseChildObject> Document::copyObject() const { return CopyObjectOfClass(this); }

void Document::Copy(BaseChildObject* target) const {
    DocumentObjectContainer::Copy(target);
    auto* document = cast<Document>(target);
    // A target that is not a document gets just the container's part, and copying onto itself must
    // not replace its own headers.
    if (!document || document == this) return;
    // A missing header or footer copies as null, which clears the one the target had.
    const auto copyOf = [](const Ref<DocumentHeaderFooter>& source) -> Ref<DocumentHeaderFooter> {
        return source ? cast<DocumentHeaderFooter>(source->copyObject()) : nullptr;
    };
    document->m_pDefaultHeader = copyOf(m_pDefaultHeader);
    document->m_pEvenHeader = copyOf(m_pEvenHeader);
    document->m_pFirstHeader = copyOf(m_pFirstHeader);
    document->m_pDefaultFooter = copyOf(m_pDefaultFooter);
    document->m_pEvenFooter = copyOf(m_pEvenFooter);
    document->m_pFirstFooter = copyOf(m_pFirstFooter);
}

}  // namespace tsr
