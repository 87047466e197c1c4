#pragma once
// The clipboard content of the word processor: copied paragraphs, tables, rows or cells of one
// document, and their two pasteboard forms. Document data is the engine's byte format behind an
// 8-byte header (the records' 16-bit layout, the type, the 32-bit object count; then per object a
// kind byte and its record); text data is UTF-16 code units. The layout field was reserved and
// written 0: data of layout 1 names its paragraphs' and runs' named styles, which reading links
// to the reading document's styles of those names, and any other value reads as the records of
// before. A copy that ended at the start of the paragraph after its last (that paragraph's mark
// taken too) is followed by one byte 1, which pastes a paragraph break after the last paragraph;
// data without it, the data of before included, pastes the last paragraph into the one at the
// caret. Data from the clipboard may come from another program: what cannot be read whole
// answers none.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseChildObject1;
class Document1;

class DocData : public Object {
public:
    // What was copied.
    static constexpr uint16_t kRangeType = 0;
    static constexpr uint16_t kRowType = 1;
    static constexpr uint16_t kCellType = 2;

    // init: retains the document, an empty list, no paragraph terminator.
    DocData(Document1* document, uint16_t type);
    ~DocData() override;

    void AddDataObject(BaseChildObject1* node);
    // The list itself.
    MutableArray* GetData() const { return m_data.get(); }
    bool GetAddParagraphTerminator() const { return m_bAddParagraphTerminator; }
    void SetAddParagraphTerminator(bool flag) { m_bAddParagraphTerminator = flag; }

    // Document data when document is true, else text data; none when the content cannot be
    // written (a 16-bit count beyond 0xFFFF).
    Ref<Data> ConvertToNSData(bool document);
    static Ref<DocData> ConvertFromNSData(Document1* document, const Data* data, bool asDocument);
    Ref<Data> ConvertToDocumentNSData();
    // None when the data is cut short, holds a kind above 3, a type code or nesting the writers
    // never produce, or a value outside what the model holds.
    static Ref<DocData> ConvertFromDocumentNSData(Document1* document, const Data* data);
    // Each object's visible text, one CR LF after each.
    Ref<Data> ConvertToTextNSData();
    // Each CR and each LF ends a paragraph; never fails.
    static Ref<DocData> ConvertFromTextNSData(Document1* document, const Data* data);

    Ref<Document1> m_pDocument;
    uint16_t m_iType;
    Ref<MutableArray> m_data;
    bool m_bAddParagraphTerminator = false;
};

}  // namespace tsr
