// The character- and named-style edits of the document content: the model, then the kept file.
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOC_STD.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/PositionStory.h"

namespace tsr {

void DocumentContent::GetParagraphsOfRange(DocumentPosition* start, DocumentPosition* end, Paragraph1** first,
                                           Paragraph1** last) {
    // The offsets count in the story the range lies in (a header's, a comment's): the same
    // offsets of the main text name other paragraphs.
    BaseChildObject1* story = storyOfPositionOr(this, start);
    const uint32_t from = start->GetGlyphOffset();
    const uint32_t to = end->GetGlyphOffset();
    *first = story->GetParagraphAtOffset(from);
    *last = to > from ? story->GetParagraphAtOffset(to - 1) : *first;
    // An end past the text reaches to the last paragraph.
    if (!*last && to > from && story->GetGlyphLength() > from)
        *last = story->GetParagraphAtOffset(story->GetGlyphLength() - 1);
    if (!*last) *last = *first;
}

void DocumentContent::DoSetTextStyle(DocumentPosition* start, DocumentPosition* end, CharacterStyle* style, bool all) {
    if (!start || !end) return;
    HighLevelSetTextStyle(start, end, style, all);
    ApplyLowLevelStyle(style, start, end, all);
    SetDirty(true, false);
}

namespace {

// Each paragraph of the story holding a glyph of [start, end), with the range's offsets.
template <class Edit>
void forEachParagraphOfGlyphRange(DocumentContent* content, DocumentPosition* start, DocumentPosition* end, Edit edit) {
    const uint32_t a = start->GetGlyphOffset();
    const uint32_t b = end->GetGlyphOffset();
    if (b <= a) return;
    Paragraph1* first = nullptr;
    Paragraph1* last = nullptr;
    content->GetParagraphsOfRange(start, end, &first, &last);
    for (Paragraph1* paragraph = first; paragraph; paragraph = paragraph->GetNextParagraph()) {
        if (paragraph != first && paragraph->GetGlyphOffset() >= b) break;
        edit(paragraph, a, b - a);
        if (paragraph == last) break;
    }
}

}  // namespace

void DocumentContent::HighLevelSetTextStyle(DocumentPosition* start, DocumentPosition* end, CharacterStyle* style,
                                            bool all) {
    if (!start || !end) return;
    forEachParagraphOfGlyphRange(this, start, end, [&](Paragraph1* paragraph, uint32_t offset, uint32_t length) {
        paragraph->SetTextStyle(offset, length, style, all);
    });
}

void DocumentContent::DoSetRunNamedStyle(DocumentPosition* start, DocumentPosition* end, NamedStyle* characterStyle) {
    if (!start || !end) return;
    forEachParagraphOfGlyphRange(this, start, end, [&](Paragraph1* paragraph, uint32_t offset, uint32_t length) {
        paragraph->SetRunNamedStyle(offset, length, characterStyle);
    });
    ApplyLowLevelRunNamedStyle(characterStyle, start, end);
    SetDirty(true, false);
}

void DocumentContent::DoSetNamedStyle(DocumentPosition* start, DocumentPosition* end, NamedStyle* namedStyle) {
    if (!start || !end) return;
    HighLevelSetNamedStyle(start, end, namedStyle);
    ApplyLowLevelNamedStyle(namedStyle, start, end);
}

void DocumentContent::HighLevelSetNamedStyle(DocumentPosition* start, DocumentPosition* end, NamedStyle* namedStyle) {
    if (!start || !end) return;
    Paragraph1* first = nullptr;
    Paragraph1* last = nullptr;
    GetParagraphsOfRange(start, end, &first, &last);
    for (Paragraph1* paragraph = first; paragraph; paragraph = paragraph->GetNextParagraph()) {
        paragraph->ApplyNamedStyle(namedStyle);
        if (paragraph == last) break;
    }
}

void DocumentContent::ApplyLowLevelNamedStyle(NamedStyle* namedStyle, DocumentPosition* start, DocumentPosition* end) {
    Document1* document = GetDocument();
    if (!document || !namedStyle || !start || !end) return;
    Paragraph1* first = nullptr;
    Paragraph1* last = nullptr;
    GetParagraphsOfRange(start, end, &first, &last);
    // A package's paragraphs name the style by the id it was read under; a style made here has
    // none in the package and leaves it as it is. Each paragraph is told through its own package
    // paragraph, so those of cells, content controls, headers and footers are reached too.
    DOCXDocument* docx = document->GetDOCXDocument();
    if (docx && first && last && namedStyle->m_psStyleId && namedStyle->m_eKind == NamedStyle::kParagraphKind) {
        for (Paragraph1* paragraph = first; paragraph; paragraph = paragraph->GetNextParagraph()) {
            docx->SetParagraphStyleId(paragraph->GetDOCXDocumentObject(), namedStyle->m_psStyleId.get());
            if (paragraph == last) break;
        }
    }
    DOCDocument* doc = document->m_pDOCDocument.get();
    if (!doc || !namedStyle->m_pSTD) return;
    uint32_t cp = 0;
    if (!first || !last || !docFileCpOfNode(first, &cp)) return;
    doc->SetParagraphSTI(cp, last->GetDOCAfter() - cp, namedStyle->m_pSTD->stdf->stdfBase->sti);
}

}  // namespace tsr
