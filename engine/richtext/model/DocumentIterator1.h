#pragma once
// The visitor of the depth-first document walk (BaseChildObject1::DoIterate), with the rule of
// where the DOC text holds an end-of-paragraph character, and the visitors of the search text and
// of the formatting of shape text. All callbacks of the base do nothing.
#include <cstdint>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class BaseChildObject1;
class Document1;

class DocumentIterator1 : public Object {
public:
    DocumentIterator1() = default;
    ~DocumentIterator1() override;

    // Before and after the children of a node that is not a paragraph leaf.
    virtual void HandleObjectStart(BaseChildObject1* node, int32_t level, int32_t index, int32_t count);
    virtual void HandleObjectEnd(BaseChildObject1* node, int32_t level, int32_t index, int32_t count);
    // For each leaf of a paragraph (run, break, field, anchor ...).
    virtual void HandleLeaf(BaseChildObject1* node, int32_t level);
    // True where the node's end is a DOC character of its own: a row or cell end, a paragraph mark
    // of a paragraph that is not its parent's last child, a section break, the end of the main
    // text. The last paragraph of a container has its end mark from the container.
    virtual bool EmitEndParagraph(BaseChildObject1* node, int32_t index, int32_t count);
};

// Builds the text a search runs over, one unit per glyph so that an index into it is the glyph
// offset in the walked content: the runs' text, a field's result, a space for every other glyph
// (items, breaks, paragraph, cell, row and section marks), nothing for hidden or deleted text;
// and one boundary where each paragraph starts.
class ParagraphBoundaryDocumentIterator : public DocumentIterator1 {
public:
    // The text and the array are the caller's; a missing text is replaced by one of the visitor's.
    ParagraphBoundaryDocumentIterator(MutableString* text, Document1* document, MutableArray* boundaries);

    void HandleObjectStart(BaseChildObject1* node, int32_t level, int32_t index, int32_t count) override;
    void HandleObjectEnd(BaseChildObject1* node, int32_t level, int32_t index, int32_t count) override;
    void HandleLeaf(BaseChildObject1* node, int32_t level) override;

    Ref<MutableString> m_psText;
    Document1* m_pDocument;
    Ref<MutableArray> m_pTextBoundaries;

private:
    MutableString* searchText();
    // The text's length where each node being walked began.
    std::vector<uint32_t> m_nodeStarts;
};

// The formatting of all text of a shape at once: each visible run's own style (created when
// missing) takes the value through the storing setter, with no undo and no file write-back.
class SetBoldDocumentIterator : public DocumentIterator1 {
public:
    explicit SetBoldDocumentIterator(bool bold) : m_bBold(bold) {}
    void HandleLeaf(BaseChildObject1* node, int32_t level) override;
    bool m_bBold;
};

class SetItalicDocumentIterator : public DocumentIterator1 {
public:
    explicit SetItalicDocumentIterator(bool italic) : m_bItalic(italic) {}
    void HandleLeaf(BaseChildObject1* node, int32_t level) override;
    bool m_bItalic;
};

class SetTextColorDocumentIterator : public DocumentIterator1 {
public:
    // RGBA, red high.
    explicit SetTextColorDocumentIterator(uint32_t color) : m_color(color) {}
    void HandleLeaf(BaseChildObject1* node, int32_t level) override;
    uint32_t m_color;
};

}  // namespace tsr
