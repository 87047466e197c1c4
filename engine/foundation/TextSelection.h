#pragma once
// Matches of a search over a document's text laid out as paragraphs, and the
// order in which they are listed. Documents and paragraphs are referred to
// without references: a search lives within its document.
#include <cstdint>

#include "engine/foundation/SortHelper.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseChildObject1;
class Document1;

// Where a paragraph's text begins in the searched text.
class TextBoundary : public Object {
public:
    TextBoundary(uint32_t start, Document1* document, BaseChildObject1* paragraph)
        : m_uiStart(start), m_pDocument(document), m_pParagraph(paragraph) {}
    uint32_t GetStart() const { return m_uiStart; }
    Document1* GetDocument() const { return m_pDocument; }
    BaseChildObject1* GetParagraph() const { return m_pParagraph; }

private:
    uint32_t m_uiStart;
    Document1* m_pDocument;
    BaseChildObject1* m_pParagraph;
};

// One match: start and length within its paragraph. A match before the first
// paragraph has no document or paragraph, and its start is in the whole text.
class TextSelection : public Object {
public:
    TextSelection(Document1* document, BaseChildObject1* paragraph, uint32_t start, uint32_t length)
        : m_pDocument(document), m_pParagraph(paragraph), m_uiStart(start), m_uiLength(length) {}
    Document1* GetDocument() const { return m_pDocument; }
    BaseChildObject1* GetParagraph() const { return m_pParagraph; }
    uint32_t GetStart() const { return m_uiStart; }
    uint32_t GetLength() const { return m_uiLength; }

private:
    Document1* m_pDocument;
    BaseChildObject1* m_pParagraph;
    uint32_t m_uiStart;
    uint32_t m_uiLength;
};

// Orders selections by document position: the paragraph's glyph offset plus
// the start within it.
class TextSelectionsSortHelper : public SortHelper {
public:
    int32_t Compare(Object* a, Object* b) override;
};

}  // namespace tsr
