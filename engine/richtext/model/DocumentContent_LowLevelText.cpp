// The writing of text and character formatting into the kept file structures: the DOC file of a
// document read from DOC, else the DOCX package of one read from DOCX.
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXFieldBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterFormatValues.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/PositionStory.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/model/Tsr_Field.h"

namespace tsr {

namespace {

// The package paragraph of the model paragraph holding the glyph offset, with the offset inside it.
DOCXParagraph* docxParagraphAtGlyphOffset(BaseChildObject1* story, uint32_t glyphOffset, uint32_t* offsetInside) {
    Paragraph1* paragraph = story->GetParagraphAtOffset(glyphOffset);
    return paragraph ? paragraph->GetDOCXParagraphAtOffset(glyphOffset, offsetInside) : nullptr;
}

// The package paragraphs and offsets in them that hold the glyphs [glyphOffset, glyphOffset +
// glyphLength) of the story, the last offset an end; false where no package paragraph holds them.
struct DOCXTextRange {
    DOCXParagraph* first = nullptr;
    uint32_t firstOffset = 0;
    DOCXParagraph* last = nullptr;
    uint32_t lastOffset = 0;
};

bool docxTextRangeOfGlyphs(BaseChildObject1* story, uint32_t glyphOffset, uint32_t glyphLength, DOCXTextRange* range) {
    const uint32_t glyphEnd = glyphOffset + glyphLength;
    range->first = docxParagraphAtGlyphOffset(story, glyphOffset, &range->firstOffset);
    uint32_t lastGlyph = glyphEnd > glyphOffset ? glyphEnd - 1 : glyphOffset;
    range->last = docxParagraphAtGlyphOffset(story, lastGlyph, &range->lastOffset);
    // A range may end on a glyph no package paragraph holds (the end of a table's last row before
    // the section's mark): the last glyph before it that one holds ends the range in the package.
    while (!range->last && lastGlyph > glyphOffset)
        range->last = docxParagraphAtGlyphOffset(story, --lastGlyph, &range->lastOffset);
    if (!range->first || !range->last) return false;
    if (glyphEnd > glyphOffset) ++range->lastOffset;  // the end, not the last glyph
    return true;
}

// Whether a paragraph of the field's result has a mark: the field then runs over package paragraphs.
bool fieldResultHoldsMarks(Tsr_Field* field) {
    FieldContent* result = field->GetFieldContent();
    for (uint32_t r = 0; result && r < result->BaseChildObject1::GetObjectCount(); ++r)
        if (auto* paragraph = cast<Paragraph1>(result->BaseChildObject1::GetObject(r));
            paragraph && paragraph->GetHasEndMarker())
            return true;
    return false;
}

// The package paragraph text typed at the glyph offset of the model paragraph goes into, with the
// offset inside it. Text typed at the start of a package's field goes before the field in the
// model (see DocumentContent::SplitTextRun), so into the package paragraph the field starts in:
// looked up inside the field, the offset is also the start of the result's second paragraph when
// the first holds no glyph (its text deleted under tracking), whose package paragraph comes after
// the field's start.
DOCXParagraph* docxParagraphTakingTypingAt(Paragraph1* at, uint32_t glyphOffset, uint32_t* offsetInside) {
    for (uint32_t i = 0; i < at->GetObjectCount(); ++i) {
        auto* field = cast<Tsr_Field>(at->GetObjectEx(i));
        if (!field || !field->GetDOCXParagraphObject()) continue;
        if (field->GetGlyphOffset() > glyphOffset) break;
        // Past a field over package paragraphs the holder's own package paragraph no longer
        // counts from the holder's start.
        if (field->GetGlyphOffset() < glyphOffset) {
            if (fieldResultHoldsMarks(field)) break;
            continue;
        }
        *offsetInside = glyphOffset - at->GetGlyphOffset();
        return cast<DOCXParagraph>(at->GetDOCXDocumentObject());
    }
    return at->GetDOCXParagraphAtOffset(glyphOffset, offsetInside);
}

}  // namespace

CharacterStyle* DocumentContent::GetOrCreateDefaultCharacterStyle() {
    if (!m_pDefaultCharacterStyle) m_pDefaultCharacterStyle = make<CharacterStyle>(this);
    return m_pDefaultCharacterStyle.get();
}

void DocumentContent::SetDefaultCharacterStyle_(CharacterStyle* style) { m_pDefaultCharacterStyle = style; }

Ref<Object> DocumentContent::LowLevelInsertParagraphText(TextRunBase* run, DocumentPosition* position,
                                                         const String* text) {
    Document1* document = GetDocument();
    if (!document || !position || !text || text->empty()) return nullptr;
    const uint32_t glyphOffset = position->GetGlyphOffset();
    // The text goes into the story the position counts in: the same offset of the main text is
    // another place of the file.
    BaseChildObject1* story = storyOfPositionOr(this, position);
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        const uint32_t cp = docCpOfGlyph(story, glyphOffset);
        if (cast<DocumentContent>(story)) doc->InsertText(text, cp);
        else if (cast<HeaderFooter1>(story)) docInsertHeaderText(doc, story, text, cp);
        return nullptr;
    }
    if (!document->GetDOCXDocument()) return nullptr;
    // A run put back into a package hyperlink's text goes into the link, also at its start or
    // end, where the package puts typed text beside the link.
    auto* inner = run ? cast<Paragraph1>(run->GetParent()) : nullptr;
    auto* result = inner ? cast<FieldContent>(inner->GetParent()) : nullptr;
    auto* field = result ? cast<Tsr_Field>(result->GetParent()) : nullptr;
    if (auto* link = field ? cast<DOCXFieldBase>(field->GetDOCXParagraphObject()) : nullptr;
        link && glyphOffset >= field->GetGlyphOffset())
        return link->InsertText(text, glyphOffset - field->GetGlyphOffset());
    uint32_t inside = 0;
    DOCXParagraph* paragraph = nullptr;
    Section1* section = position->GetSection();
    if (section && section->GetNextSection() && position->IsAtEndOfSection()) {
        // At a section's mark the text ends the paragraph that carries the section: before its
        // mark, where it joins the paragraph's last run as the model's text joins its run.
        paragraph = section->GetDOCXParagraph();
        const uint32_t length = paragraph ? paragraph->GetGlyphLength() : 0;
        inside = length ? length - 1 : 0;
        // After a Return there the section's last model paragraph is the empty one Return made,
        // with a mark of its own, linked to the carrier; the typing opens a new paragraph without
        // mark for the text, which the carrier takes. The carrier's paragraph is now that one.
        auto* opened = cast<Paragraph1>(section->GetLastObject());
        if (!run && paragraph && opened && !opened->GetHasEndMarker() && opened->GetGlyphLength() == 0 &&
            !opened->GetDOCXDocumentObject()) {
            Paragraph1* previous = opened->GetPrevParagraph();
            if (previous && previous->GetDOCXDocumentObject() == paragraph) previous->SetDOCXDocumentObject(nullptr);
            opened->SetDOCXDocumentObject(paragraph);
        }
    } else if (Paragraph1* at = story->GetParagraphAtOffset(glyphOffset)) {
        paragraph = docxParagraphTakingTypingAt(at, glyphOffset, &inside);
        if (!paragraph && run) {
            // A run put back into a paragraph that has no package paragraph goes to the start of
            // the next one's.
            Paragraph1* next = at->GetNextParagraph();
            paragraph = next ? cast<DOCXParagraph>(next->GetDOCXDocumentObject()) : nullptr;
            inside = 0;
        }
    }
    return paragraph ? Ref<Object>(paragraph->InsertText(text, inside, document->GetAuthor(document->m_uiAuthor)))
                     : nullptr;
}

void DocumentContent::ApplyLowLevelStyle(CharacterStyle* style, DocumentPosition* start, DocumentPosition* end,
                                         bool all) {
    if (!style || !start || !end) return;
    const uint32_t from = start->GetGlyphOffset();
    const uint32_t to = end->GetGlyphOffset();
    if (to <= from) return;
    BaseChildObject1* story = storyOfPositionOr(this, start);
    // Only a kept DOC file is written at CPs, and finding them walks the story's paragraphs: a
    // package or a document without a kept file is not made to pay for that on every run.
    uint32_t cp = 0, cpEnd = 0;
    if (Document1* document = GetDocument(); document && document->m_pDOCDocument) {
        cp = docCpOfGlyph(story, from);
        cpEnd = docCpOfGlyph(story, to);
    }
    uint16_t bits = all ? CharacterFormatValues::kAllProperties
                        : static_cast<uint16_t>(style->GetMask_() & CharacterFormatValues::kAllProperties);
    // A style that sets the hidden property (a pasted hidden run's) writes it to the kept file too;
    // a run written whole (put back by an undo) states it either way, since text put into a .doc
    // takes the properties of the run before it, which may be hidden.
    if (all || style->HasHidden_()) bits |= CharacterFormatValues::kHiddenBit;
    LowLevelSetCharacterFormat(cp, cpEnd - cp, from, to - from, CharacterFormatValues::resolve(style), bits, story);
}

void DocumentContent::LowLevelTrackInsertTextChange(TextRunBase* run, uint32_t glyphOffset, uint32_t glyphLength) {
    Document1* document = GetDocument();
    if (!document || !run) return;
    String* author = run->m_pTrackInsertInfo ? document->GetAuthor(run->m_pTrackInsertInfo->m_uiAuthorIndex) : nullptr;
    // The run's own story: the offsets of a header's run name other text in the main one.
    BaseChildObject1* story = run->GetTopLevelParent_();
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        if (!docFileFollowsStory(story)) return docHeaderEditMissed(story);
        const uint32_t cp = story->GlyphOffsetToDOCOffsetRelative(glyphOffset);
        const uint32_t cpEnd = story->GlyphOffsetToDOCOffsetRelative(glyphOffset + glyphLength);
        doc->TrackInsertTextChange(run->m_pTrackInsertInfo.get(), story->GetDOCOffset() + cp, cpEnd - cp, author);
        return;
    }
    DOCXDocument* docx = document->GetDOCXDocument();
    if (!docx) return;
    uint32_t inside = 0;
    if (DOCXParagraph* paragraph = docxParagraphAtGlyphOffset(story, glyphOffset, &inside)) {
        docx->TrackInsertTextChange(run->m_pTrackInsertInfo.get(), paragraph, inside, glyphLength, author);
    }
}

// The character format of the glyphs of the story (this main text when none), written into the
// kept file: for a DOC file at the CPs (absolute, the story's start included), for a package into
// the package paragraphs of the story's paragraphs holding the glyphs.
void DocumentContent::LowLevelSetCharacterFormat(uint32_t cp, uint32_t cpLength, uint32_t glyphOffset,
                                                 uint32_t glyphLength, const CharacterFormatValues& values,
                                                 uint16_t bits, BaseChildObject1* story) {
    Document1* document = GetDocument();
    if (!story) story = this;
    if (!document || bits == 0) return;
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        if (!docFileFollowsStory(story)) return docHeaderEditMissed(story);
        doc->SetTextFormat(cp, cpLength, values, bits);
        return;
    }
    DOCXDocument* docx = document->GetDOCXDocument();
    DOCXTextRange range;
    if (!docx || !docxTextRangeOfGlyphs(story, glyphOffset, glyphLength, &range)) return;
    DOCXParagraph* first = range.first;
    DOCXParagraph* last = range.last;
    const uint32_t firstOffset = range.firstOffset, lastOffset = range.lastOffset;
    const uint32_t n = glyphLength;
    if (bits & CharacterStyle::kBoldBit) docx->SetTextBold(first, firstOffset, last, lastOffset, n, values.bold);
    if (bits & CharacterStyle::kItalicBit) docx->SetTextItalic(first, firstOffset, last, lastOffset, n, values.italic);
    if (bits & CharacterStyle::kUnderlineBit)
        docx->SetTextUnderline(first, firstOffset, last, lastOffset, n, values.underline);
    if (bits & CharacterStyle::kStrikethroughBit)
        docx->SetTextStrikethrough(first, firstOffset, last, lastOffset, n, values.strikethrough);
    if (bits & CharacterStyle::kTextColorBit)
        docx->SetTextColor(first, firstOffset, last, lastOffset, n, values.textColor);
    if (bits & CharacterStyle::kHighlightColorBit)
        docx->SetTextHighlightColor(first, firstOffset, last, lastOffset, n, values.highlightColor);
    if (bits & CharacterStyle::kFontSizeBit)
        docx->SetTextFontSize(first, firstOffset, last, lastOffset, n, values.fontSize);
    if (bits & CharacterStyle::kFontNameBit)
        docx->SetTextFontName(first, firstOffset, last, lastOffset, n, values.fontName.get());
    if (bits & CharacterFormatValues::kHiddenBit)
        docx->SetTextHidden(first, firstOffset, last, lastOffset, n, values.hidden);
}

void DocumentContent::ApplyLowLevelRunNamedStyle(NamedStyle* characterStyle, DocumentPosition* start,
                                                 DocumentPosition* end) {
    Document1* document = GetDocument();
    if (!document || !start || !end) return;
    const uint32_t from = start->GetGlyphOffset();
    const uint32_t to = end->GetGlyphOffset();
    if (to <= from) return;
    BaseChildObject1* story = storyOfPositionOr(this, start);
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        if (!docFileFollowsStory(story)) return docHeaderEditMissed(story);
        const uint32_t cp = docCpOfGlyph(story, from);
        doc->SetTextCharacterStyle(cp, docCpOfGlyph(story, to) - cp, characterStyle ? characterStyle->m_pSTD : nullptr);
        return;
    }
    DOCXDocument* docx = document->GetDOCXDocument();
    DOCXTextRange range;
    if (!docx || !docxTextRangeOfGlyphs(story, from, to - from, &range)) return;
    // A style made here has no id in the package: the runs are left as they are.
    const String* styleId = characterStyle ? characterStyle->m_psStyleId.get() : nullptr;
    if (characterStyle && !styleId) return;
    docx->SetTextStyleId(range.first, range.firstOffset, range.last, range.lastOffset, to - from, styleId);
}

}  // namespace tsr
