#include "engine/formats/docx/DOCXPlainText.h"

#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "platform/foundation/Utf.h"

namespace tsr::DOCXPlainText {

namespace {

// The characters a binary document's text has for a note reference, a comment reference and the
// end of a cell or row, so that its words and characters are counted alike.
constexpr char16_t kCountedNoteMark = 0x02;
constexpr char16_t kCountedCommentMark = 0x05;
constexpr char16_t kCountedCellMark = 0x07;

class DOCXBodyText {
public:
    explicit DOCXBodyText(BodyTextPurpose purpose)
        : m_bForCounting(purpose == BodyTextPurpose::Counting), m_bRowsOnLines(purpose == BodyTextPurpose::Printing) {}

    void Container(BaseChildObject1* container, uint32_t tableDepth) {
        const uint32_t count = container->BaseChildObject1::GetObjectCount();
        for (uint32_t i = 0; i < count; ++i) {
            BaseChildObject1* child = container->BaseChildObject1::GetObject(i);
            if (auto* paragraph = cast<Paragraph1>(child)) {
                ParagraphText(paragraph, true);
            } else if (auto* table = cast<Table1>(child)) {
                Table(table, tableDepth);
            }
        }
    }

    void Table(Table1* table, uint32_t tableDepth) {
        if (tableDepth == 0) ++counts.tables;
        for (uint32_t r = 0; r < table->BaseChildObject1::GetObjectCount(); ++r) {
            BaseChildObject1* row = table->BaseChildObject1::GetObject(r);
            const uint32_t cells = row ? row->BaseChildObject1::GetObjectCount() : 0;
            for (uint32_t c = 0; c < cells; ++c) {
                Container(row->BaseChildObject1::GetObject(c), tableDepth + 1);
                // Printed, a row is one line: its cells end in tabs but the last.
                if (m_bRowsOnLines && c + 1 < cells && !text.empty() && text.back() == u'\n') text.back() = u'\t';
                // Counted, a cell ends in its mark, as in a binary document's text.
                if (m_bForCounting && !text.empty() && text.back() == u'\r') text.back() = kCountedCellMark;
            }
            if (m_bForCounting) text.push_back(kCountedCellMark);
        }
    }

    std::u16string text;
    BodyCounts counts;

private:
    // A paragraph's text and its line end; a paragraph without a mark (one that ends a section
    // or starts a field's result) still ends its line where the file has its mark.
    void ParagraphText(Paragraph1* paragraph, bool endsLine) {
        ++counts.paragraphs;
        bool spanned = false;
        for (uint32_t i = 0; i < paragraph->BaseChildObject1::GetObjectCount(); ++i) {
            BaseChildObject1* object = paragraph->BaseChildObject1::GetObject(i);
            if (auto* run = cast<TextRun>(object)) {
                for (char16_t c : run->GetText()->view()) text.push_back(c == u'\r' && !m_bForCounting ? u'\n' : c);
            } else if (auto* field = cast<Tsr_Field>(object)) {
                if (m_bForCounting && field->m_pFieldInstructions)
                    text += field->m_pFieldInstructions->GetText(false)->view();
                if (FieldContent* result = field->GetFieldContent()) spanned = FieldResult(result) || spanned;
            } else if (auto* note = cast<FootEndNote>(object)) {
                ++(note->m_bEndnote ? counts.endnotes : counts.footnotes);
                if (m_bForCounting) text.push_back(kCountedNoteMark);
            } else if (cast<CommentReference>(object)) {
                if (m_bForCounting) text.push_back(kCountedCommentMark);
            } else if (auto* hidden = cast<HiddenTextRun>(object)) {
                // A binary document's text keeps deleted text too, and counts it.
                if (m_bForCounting) text += hidden->BaseChildObject1::GetText(false)->view();
            } else if (auto* item = cast<InlineItem>(object)) {
                ++counts.inlinePictures;
                CountDrawing(item->GetGraphic());
            } else if (auto* anchor = cast<ObjectAnchor>(object)) {
                ++counts.floatingDrawings;
                CountDrawing(anchor->GetFloatingItem() ? anchor->GetFloatingItem()->GetGraphic() : nullptr);
            }
            if (auto* paragraphObject = cast<ParagraphObject>(object);
                paragraphObject && (paragraphObject->m_pTrackInsertInfo || paragraphObject->m_pTrackDeleteInfo_))
                ++counts.trackedChanges;
        }
        // A field whose result runs on into later paragraphs took this paragraph's mark to the
        // end of its first result paragraph.
        if (endsLine && !spanned) text.push_back(m_bForCounting ? u'\r' : u'\n');
    }

    // The result's first paragraph continues the field's line, and when later paragraphs of the
    // file follow it in the result, it ends that line; whether they do is the answer.
    bool FieldResult(FieldContent* result) {
        bool spans = false;
        for (uint32_t i = 0; i < result->BaseChildObject1::GetObjectCount() && !spans; ++i) {
            auto* paragraph = cast<Paragraph1>(result->BaseChildObject1::GetObject(i));
            spans = paragraph && paragraph->GetHasEndMarker();
        }
        for (uint32_t i = 0; i < result->BaseChildObject1::GetObjectCount(); ++i) {
            BaseChildObject1* child = result->BaseChildObject1::GetObject(i);
            if (auto* paragraph = cast<Paragraph1>(child)) {
                const bool marked = paragraph->GetHasEndMarker();
                // An unmarked one is the part of the field's own paragraph after the separator.
                if (!marked) --counts.paragraphs;
                ParagraphText(paragraph, marked || spans);
            } else if (auto* table = cast<Table1>(child)) {
                Table(table, 1);
            }
        }
        return spans;
    }

    // By the kind of drawing object an inline or floating item holds; an item without one is
    // counted as neither.
    void CountDrawing(TessaryObjectBase* graphic) {
        if (!graphic) return;
        if (cast<TessaryImage>(graphic)) ++counts.drawingPictures;
        else if (cast<TessaryChartBase>(graphic)) ++counts.drawingCharts;
        else if (cast<TessaryDiagram>(graphic)) ++counts.drawingDiagrams;
        else ++counts.drawingShapes;
    }

    bool m_bForCounting;
    bool m_bRowsOnLines;
};

}  // namespace

BodyText GetBodyText(Document1* document, BodyTextPurpose purpose) {
    DOCXBodyText body(purpose);
    DocumentContent* content = document->GetDocumentContent();
    for (uint32_t i = 0; i < content->BaseChildObject1::GetObjectCount(); ++i) {
        ++body.counts.sections;
        body.Container(content->BaseChildObject1::GetObject(i), 0);
    }
    return BodyText{std::move(body.text), body.counts};
}

std::string BodyTextUTF8(Document1* document, BodyTextPurpose purpose) {
    return utf::encodeUTF8(GetBodyText(document, purpose).text);
}

}  // namespace tsr::DOCXPlainText
