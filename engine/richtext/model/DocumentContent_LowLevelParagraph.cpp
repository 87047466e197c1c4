// The paragraph-style edit of the document content and the writing of paragraphs and their
// formatting into the kept file structures: the DOC file of a document read from DOC, else the
// DOCX package of one read from DOCX.
#include <cmath>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/edit/SectionEndHandOn.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphFormatValues.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/PositionStory.h"
#include "engine/richtext/model/RichTextTwips.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/Tsr_Field.h"

namespace tsr {

ParagraphStyle1* DocumentContent::GetOrCreateDefaultParagraphStyle() {
    if (!m_pDefaultParagraphStyle) m_pDefaultParagraphStyle = make<ParagraphStyle1>(this);
    return m_pDefaultParagraphStyle.get();
}

void DocumentContent::SetDefaultParagraphStyle_(ParagraphStyle1* style) { m_pDefaultParagraphStyle = style; }

void DocumentContent::DoSetParagraphStyle(DocumentPosition* start, DocumentPosition* end, ParagraphStyle1* style,
                                          bool all) {
    if (!start || !end) return;
    ApplyLowLevelParagraphStyle(style, start, end, all);
    Paragraph1* first = nullptr;
    Paragraph1* last = nullptr;
    GetParagraphsOfRange(start, end, &first, &last);
    for (Paragraph1* paragraph = first; paragraph; paragraph = paragraph->GetNextParagraph()) {
        paragraph->ModifyStyle(style, all);
        if (paragraph == last) break;
    }
    SetDirty(true, false);
}

void DocumentContent::ApplyLowLevelParagraphStyle(ParagraphStyle1* style, DocumentPosition* start,
                                                  DocumentPosition* end, bool all) {
    if (!style || !start || !end) return;
    Paragraph1* first = nullptr;
    Paragraph1* last = nullptr;
    GetParagraphsOfRange(start, end, &first, &last);
    if (!first) return;
    uint16_t bits = ParagraphFormatValues::kAllProperties;
    if (!all) {
        bits = 0;
        const uint16_t mask = style->GetMask_();
        if (mask & ParagraphStyle1::kAlignmentBit) bits |= ParagraphFormatValues::kAlignment;
        if (mask & ParagraphStyle1::kFirstLineOffsetBit) bits |= ParagraphFormatValues::kFirstLineOffset;
        if (mask & ParagraphStyle1::kLineSpacingBit) bits |= ParagraphFormatValues::kLineSpacing;
        if (mask & ParagraphStyle1::kNoSpaceWhenAdjacentSameStyleBit)
            bits |= ParagraphFormatValues::kNoSpaceWhenAdjacentSameStyle;
        if (const MarginInfo* margins = (mask & ParagraphStyle1::kMarginInfoBit) ? style->GetMarginInfo_() : nullptr) {
            const uint16_t set = margins->GetMask_();
            if (set & MarginInfo::kLeftMarginBit) bits |= ParagraphFormatValues::kLeftMargin;
            if (set & MarginInfo::kRightMarginBit) bits |= ParagraphFormatValues::kRightMargin;
            if (set & MarginInfo::kTopMarginBit) bits |= ParagraphFormatValues::kSpaceAbove;
            if (set & MarginInfo::kBottomMarginBit) bits |= ParagraphFormatValues::kSpaceBelow;
        }
        constexpr uint16_t kListBits =
            ListInfo::kListBit | ListInfo::kNumberedBit | ListInfo::kIndentLevelBit | ListInfo::kNumberBit;
        if (style->GetListInfo_() && (style->GetListInfo_()->GetMask_() & kListBits))
            bits |= ParagraphFormatValues::kList;
    }
    ParagraphFormatValues values = ParagraphFormatValues::resolve(style);
    // Runs before the paragraphs take the style, so the list they are in is still the old one.
    values.leaveListFirst = (bits & ParagraphFormatValues::kList) &&
                            values.list != ParagraphFormatValues::ListKind::none &&
                            ListTypeDiffers(first, last, true, style);
    LowLevelSetParagraphFormat(first, last, values, bits);
    // Every paragraph of the range gets the tab stops, as every one of them takes them in the model.
    if (all || (style->GetMask_() & ParagraphStyle1::kTabInfoBit)) {
        TabInfo* tabs = style->GetOrCreateTabInfo();
        for (Paragraph1* paragraph = first; paragraph; paragraph = paragraph->GetNextParagraph()) {
            LowLevelSetTabStops(paragraph, tabs);
            if (paragraph == last) break;
        }
    }
}

bool DocumentContent::ListTypeDiffers(Paragraph1* first, Paragraph1* last, bool includeLast, ParagraphStyle1* style) {
    bool numbered = false;
    if (style) style->GetNumbered(&numbered);
    for (Paragraph1* paragraph = first; paragraph; paragraph = paragraph->GetNextParagraph()) {
        if (paragraph == last && !includeLast) break;
        // A paragraph without a style of its own counts as in no list.
        if (ParagraphStyle1* own = paragraph->m_style.get()) {
            bool inList = false;
            bool paragraphNumbered = false;
            own->GetList(&inList);
            own->GetNumbered(&paragraphNumbered);
            if (inList && paragraphNumbered != numbered) return true;
        }
        if (paragraph == last) break;
    }
    return false;
}

void DocumentContent::LowLevelSetParagraphFormat(Paragraph1* first, Paragraph1* last,
                                                 const ParagraphFormatValues& values, uint16_t bits) {
    Document1* document = GetDocument();
    if (!document || !first || !last || bits == 0) return;
    using V = ParagraphFormatValues;
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        uint32_t cp = 0;
        if (!docFileCpOfNode(first, &cp)) return;
        doc->SetParagraphFormat(cp, last->GetDOCAfter() - cp, values, bits);
        return;
    }
    DOCXDocument* docx = document->GetDOCXDocument();
    if (!docx) return;
    DOCXDocumentObject* a = first->GetDOCXDocumentObject();
    DOCXDocumentObject* b = last->GetDOCXDocumentObject();
    if (bits & V::kAlignment) docx->SetParagraphAlignment(a, b, true, values.alignment);
    if (bits & V::kLeftMargin) docx->SetParagraphLeftMargin(a, b, true, twipsFromInches16(values.leftMargin));
    if (bits & V::kRightMargin) docx->SetParagraphRightMargin(a, b, true, twipsFromInches16(values.rightMargin));
    if (bits & V::kSpaceAbove) docx->SetParagraphSpaceAbove(a, b, true, twipsFromInches16(values.spaceAbove));
    if (bits & V::kSpaceBelow) docx->SetParagraphSpaceBelow(a, b, true, twipsFromInches16(values.spaceBelow));
    if (bits & V::kFirstLineOffset)
        docx->SetParagraphFirstLeftIndent(a, b, true, twipsFromInches16(values.firstLineOffset));
    if (bits & V::kNoSpaceWhenAdjacentSameStyle)
        docx->SetParagraphNoSpaceWhenAdjacentSameStyle(a, b, true, values.noSpaceWhenAdjacentSameStyle);
    if (bits & V::kLineSpacing)
        docx->SetParagraphLineSpacing(a, b, true, values.lineSpacingValue(), values.lineSpacingIsMultiple);
    if (bits & V::kList) {
        if (values.leaveListFirst && values.list != V::ListKind::none) docx->SetParagraphNoList(a, b, true);
        if (values.list == V::ListKind::numbered) docx->SetParagraphNumbered(a, b, true, values.indentLevel);
        else if (values.list == V::ListKind::bulleted) docx->SetParagraphBulleted(a, b, true, values.indentLevel);
        else docx->SetParagraphNoList(a, b, true);
    }
}

Ref<Object> DocumentContent::LowLevelCreateParagraph(Paragraph1* reinserted, DocumentPosition* position) {
    Document1* document = GetDocument();
    if (!document || !position) return nullptr;
    const uint32_t glyphOffset = position->GetGlyphOffset();
    // The mark goes into the story the position counts in, a header's as well as the main text.
    BaseChildObject1* story = storyOfPositionOr(this, position);
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        if (!cast<DocumentContent>(story) && !cast<HeaderFooter1>(story)) return nullptr;
        // Table properties are told only for a mark at the start of a table: at level 0 the mark
        // stands outside tables, deeper in that table's first cell; elsewhere the file keeps what
        // the place has.
        Table1* table = position->GetTable_(position->m_uiTableLevel + 1);
        const bool tableStartsHere = table && table->GetGlyphOffset() == glyphOffset;
        // A glyph offset maps into a field's result: a mark before the field goes before its begin mark.
        Paragraph1* at = story->GetParagraphAtOffset(glyphOffset);
        auto* field =
            at ? cast<Tsr_Field>(at->DoGetParagraphObjectAtOffsetEx(glyphOffset, false, nullptr, true)) : nullptr;
        // The field's CP as the file holds it now: a header's nodes keep CPs from where the story
        // started when they were last asked.
        uint32_t cp = 0;
        if (!field || field->GetGlyphOffset() != glyphOffset || !docFileCpOfNode(field, &cp))
            cp = docCpOfGlyph(story, glyphOffset);
        const int32_t level = tableStartsHere ? static_cast<int32_t>(position->m_uiTableLevel) : -1;
        if (cast<HeaderFooter1>(story)) docInsertHeaderParagraphBreak(doc, story, cp, level);
        else doc->InsertParagraphBreak(cp, level);
        return nullptr;
    }
    if (!document->GetDOCXDocument()) return nullptr;
    // A mark at the start of a table: a new package paragraph just before the package table.
    if (Table1* table = position->GetTable_(position->m_uiTableLevel + 1);
        table && table->GetGlyphOffset() == glyphOffset) {
        DOCXDocumentObject* docxTable = table->GetDOCXDocumentObject();
        DOCXDocumentObjectContainer* container = docxTable ? docxTable->GetDocumentObjectContainer() : nullptr;
        const int32_t index = container ? container->FindDocumentObject(docxTable) : -1;
        return index >= 0 ? Ref<Object>(container->NewParagraph(static_cast<uint32_t>(index))) : nullptr;
    }
    // At a section's mark no model paragraph holds the position: the package paragraph carrying
    // the section is split at its end, and the section end moves to the new half with the split.
    Section1* section = position->GetSection();
    if (section && section->GetNextSection() && position->IsAtEndOfSection()) {
        DOCXParagraph* carrier = section->GetDOCXParagraph();
        Ref<DOCXParagraph> made(carrier ? carrier->Split(carrier->GetGlyphLength()) : nullptr);
        if (made) section->SetDOCXParagraph(made.get());
        return Ref<Object>(made.get());
    }
    if (reinserted) {
        // The re-inserted paragraph goes before the paragraph at the position, whose package
        // paragraph is cut at the position; at a container's end the section's carrier (or the
        // paragraph's own package paragraph) is cut at its end.
        if (Paragraph1* at = story->GetParagraphAtOffset(glyphOffset)) {
            auto* next = cast<DOCXParagraph>(at->GetDOCXDocumentObject());
            return next ? Ref<Object>(next->Split(glyphOffset - at->GetGlyphOffset())) : nullptr;
        }
        DOCXParagraph* carrier = section ? section->GetDOCXParagraph() : nullptr;
        if (carrier) {
            const uint32_t length = carrier->GetGlyphLength();
            return Ref<Object>(carrier->Split(reinserted->GetHasEndMarker() && length ? length - 1 : length));
        }
        auto* own = cast<DOCXParagraph>(reinserted->GetDOCXDocumentObject());
        return own ? Ref<Object>(own->Split(reinserted->GetGlyphLength())) : nullptr;
    }
    Paragraph1* at = story->GetParagraphAtOffset(glyphOffset);
    // Right after a field whose result runs over package paragraphs, the new paragraph follows the
    // package paragraph the field ends in, not the field's first one, which the model's is linked to.
    if (DOCXParagraph* ending = at ? at->GetDOCXParagraphOfFieldEndingAt(glyphOffset) : nullptr)
        return Ref<Object>(ending->Split(ending->GetGlyphLength()));
    auto* paragraph = at ? cast<DOCXParagraph>(at->GetDOCXDocumentObject()) : nullptr;
    // The model keeps the objects of no length up to the one the position comes after in the
    // first half (see Paragraph1::Split), and at the paragraph's end all of them when the position
    // comes after none.
    DOCXParagraphObject* kept =
        at ? at->GetDOCXObjectKeptBeforeCut(glyphOffset, position->GetAfterParagraphObject(), false) : nullptr;
    Ref<DOCXParagraph> second(paragraph ? paragraph->Split(glyphOffset - at->GetGlyphOffset(), kept) : nullptr);
    handSectionEndToSecondHalf(this, paragraph, second.get());
    return Ref<Object>(second.get());
}

Ref<Object> DocumentContent::LowLevelFindParagraph(DocumentPosition* position) {
    Document1* document = GetDocument();
    if (!document || !position || document->m_pDOCDocument || !document->GetDOCXDocument()) return nullptr;
    Paragraph1* at = storyOfPositionOr(this, position)->GetParagraphAtOffset(position->GetGlyphOffset());
    return at ? Ref<Object>(at->GetDOCXDocumentObject()) : nullptr;
}

void DocumentContent::LowLevelCreateParagraphFixup(Paragraph1* paragraph, Ref<Object> object,
                                                   DocumentPosition* afterMark, uint32_t markOffset, bool noSwap) {
    Document1* document = GetDocument();
    auto* made = cast<DOCXDocumentObject>(object.get());
    if (!paragraph || !made || !document || document->m_pDOCDocument || !document->GetDOCXDocument()) return;
    // A package split always makes the later half new, while the new model paragraph may be the
    // earlier one (Return at a paragraph's start): the paragraph after the mark then keeps the
    // new half, and the new paragraph takes the earlier one.
    if (!noSwap && afterMark && paragraph->GetGlyphOffset() == markOffset) {
        Paragraph1* following = afterMark->GetParagraphEx(false, true);
        DOCXDocumentObject* earlier =
            following && following != paragraph ? following->GetDOCXDocumentObject() : nullptr;
        DOCXDocumentObjectContainer* container = earlier ? earlier->GetDocumentObjectContainer() : nullptr;
        if (container && container == made->GetDocumentObjectContainer() &&
            container->FindDocumentObject(earlier) < container->FindDocumentObject(made)) {
            Ref<DOCXDocumentObject> kept(earlier);
            paragraph->SetDOCXDocumentObject(kept.get());
            following->SetDOCXDocumentObject(made);
            return;
        }
    }
    paragraph->SetDOCXDocumentObject(made);
}

}  // namespace tsr
