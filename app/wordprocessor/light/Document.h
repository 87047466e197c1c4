#pragma once
// The root of a light model tree: it holds what belongs to the whole tree (the page height and
// margins the view lays pages out with, the headers and footers, the default style of text
// without a style of its own, the one registered view through which the tree learns its zoom and
// measures text), the entry of the tree walk and the clean-up passes run on load and save.
#include <optional>

#include "app/wordprocessor/light/DocumentHeaderFooter.h"
#include "app/wordprocessor/light/DocumentObjectContainer.h"
#include "app/wordprocessor/light/PageLayoutObject.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/TextFileForm.h"

namespace tsr {

// What the tree asks of the view that shows it: the zoom its lines are measured at and the face
// each style draws in. The view implements it, so the model names nothing of the view.
class DocumentViewMetrics {
public:
    virtual float getScaleFactor() const = 0;
    virtual Ref<text::TextFont> FontFromStyle(const StyleObject* style) const = 0;

protected:
    ~DocumentViewMetrics() = default;
};

class Document : public DocumentObjectContainer {
public:
    // Page height 0, margins 0, no headers or footers, no view; a default paragraph style of 10
    // points in the default family, black on no background, nothing else set, mask 0.
    Document();
    ~Document() override;

    // The document does not own the view; a view that goes away reads as none.
    template <class View>
    void registerView(View* view) {
        m_pDocumentView = view;
        m_pViewMetrics = view;
    }
    // Only the registered view unregisters itself.
    void unregisterView(const Object* view);
    // The view's zoom; 0.0 while none is registered.
    float GetViewScaleFactor() const override;
    // The view's font for the style; none while no view is registered.
    Ref<text::TextFont> FontFromStyle(const StyleObject* style) const override;
    void Output() {}

    // Stores the width, then every node below follows it (SetWidthObjectIterator).
    void setWidth(int32_t width) override;
    // Places the caret by the container under the point: a table cell there, else the body.
    void updateInsertionPoint(InsertionPoint* insertionPoint, Point point) override;

    // Walks the whole tree from the document (depth 0, index 0, count 1). False when the walk
    // stopped early: the children of a node being walked changed, or a handler failed. What the
    // walk changed before stays.
    bool Iterate(DocumentIterator* iterator);

    // The clean-up passes, one walk each.
    bool RemoveEmptyTextBlocks();
    bool EnsureNoEmptyContainers();
    bool EnsureImagesHaveStyles();
    bool EnsurePrintableCharacters();
    bool RemoverTrailingWhitespace();
    bool SplitTextBlockParagraphs();
    // No empty containers, pictures styled, printable characters.
    bool EnsureValidDocumentOnLoad();
    // No trailing white space. The .docx save no longer calls it: it writes what the document holds.
    bool EnsureValidDocumentOnSave();

    // -1 when a lies before b (or a is none), 0 when they are the same object, else 1: two
    // objects of one top-level table compare as 1 both ways.
    int32_t documentObject(const BaseChildObject* a, const BaseChildObject* b) const;

    // A slide's text: its paragraphs' side margins are points, as the rest of a slide's text is
    // measured; the word processor's are its pixels of 18 twips. Off for a new document.
    bool sideMarginsInPoints() const { return _sideMarginsInPoints; }
    void setSideMarginsInPoints(bool points) { _sideMarginsInPoints = points; }
    // Lines 1.2 times their size high, whatever the face's own line height, as a slide show's
    // text is laid out by LibreOffice. Off for a new document.
    bool fontIndependentLineHeights() const { return _fontIndependentLineHeights; }
    void setFontIndependentLineHeights(bool independent) { _fontIndependentLineHeights = independent; }
    int32_t pageHeight() const { return _pageHeight.load(std::memory_order_relaxed); }
    void setPageHeight(int32_t height) { _pageHeight.store(height, std::memory_order_relaxed); }
    PageLayoutObject* pageLayout() const { return _pageLayout.get(); }
    void setPageLayout(Ref<PageLayoutObject> layout) { _pageLayout = std::move(layout); }
    StyleChange* defaultParagraphStyle() const { return _defaultParagraphStyle.get(); }
    void setDefaultParagraphStyle(Ref<StyleChange> style) { _defaultParagraphStyle = std::move(style); }

    Ref<BaseChildObject> copyObject() const override;
    // The container's copy, then copies of the source's headers and footers in place of the
    // target's. Page height, page layout and default style stay the target's.
    void Copy(BaseChildObject* target) const override;

    Ref<DocumentHeaderFooter> m_pDefaultHeader;
    Ref<DocumentHeaderFooter> m_pEvenHeader;
    Ref<DocumentHeaderFooter> m_pFirstHeader;
    Ref<DocumentHeaderFooter> m_pDefaultFooter;
    Ref<DocumentHeaderFooter> m_pEvenFooter;
    Ref<DocumentHeaderFooter> m_pFirstFooter;
    // The text file the document was read from, written back in its own form; none for a document
    // not read from a text file.
    std::optional<TextFileForm> m_textFileForm;

private:
    bool _sideMarginsInPoints = false;
    bool _fontIndependentLineHeights = false;
    std::atomic<int32_t> _pageHeight{0};
    Ref<PageLayoutObject> _pageLayout;
    // The view's life, and what it answers while it lives.
    WeakRef<Object> m_pDocumentView;
    const DocumentViewMetrics* m_pViewMetrics = nullptr;
    Ref<StyleChange> _defaultParagraphStyle;
};

}  // namespace tsr
