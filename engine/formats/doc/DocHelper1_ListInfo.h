#pragma once
// The lists of a document converted to a new DOC file: each run of consecutive list paragraphs of
// one kind becomes one list of nine fixed levels, and the paragraphs' runs name its level and
// index.
#include <cstdint>

#include "engine/richtext/model/DocumentIterator1.h"

namespace tsr {

class DOCDocument;

class ListFormattingDocumentIterator1 : public DocumentIterator1 {
public:
    // The document is borrowed; no list made yet and no list paragraph seen.
    static Ref<ListFormattingDocumentIterator1> init(DOCDocument* document);

    // A list paragraph joins the list of the list paragraph just before it when both have the
    // same kind, and starts a new list otherwise; anything else (a plain paragraph, a table, row,
    // cell or section) ends the current list. Every list paragraph's run takes the list
    // paragraph style, its level and the list's 1-based index.
    void HandleObjectStart(BaseChildObject1* node, int32_t level, int32_t index, int32_t count) override;

    DOCDocument* m_pDocument = nullptr;
    bool m_bPrevParagraphBulleted = false;
    bool m_bPrevParagraphNumbered = false;
    uint32_t m_uiListIndex = 0;  // lists made so far
};

namespace DocHelper1 {

// Lists of the body content into the list tables, and list properties onto the paragraph runs
// that the paragraph pass left in each paragraph's save-load cookie; runs after that pass.
void SetupListInfo(DOCDocument* document, Document1* model);

// Appends one list with nine fixed levels (the levels a bulleted or a numbered list gets when
// made by an edit): its override, its definition, an empty name and its list-style record in the
// first list-style fragment (made when there is none). Gives the new count of lists.
uint32_t AppendList(DOCDocument* document, int32_t lsid, bool numbered, uint16_t istdList);

}  // namespace DocHelper1
}  // namespace tsr
