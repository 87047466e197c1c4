// DocHelper1's stories besides the main text: the texts of footnotes and endnotes, the comments
// with their authors, dates, ranges and texts, the headers and footers of every section, and the
// track-changes setting. Everything is matched to the reference objects the main-text walk made,
// in one forward pass over each list. Plex positions come from the file: every index is held to
// its plex's count and every text range to its story, so a damaged file loses notes or comments,
// never the document.
#include <algorithm>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOP.h"
#include "engine/formats/doc/DocFieldRecords.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocParagraphRunFinder.h"
#include "engine/formats/doc/DocParseState.h"
#include "engine/formats/doc/GenericPLC.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/StringTables.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr::DocHelper1 {

namespace {

constexpr uint16_t kStoryCommentMark = 5;

// A stretch [first, end) of the text.
constexpr uint16_t kStoryParagraphMark = 0x000D;

struct StoryRange {
    uint32_t first = 0, end = 0;
    bool empty() const { return end <= first; }
};

// The stretches of one story, given relative to it by a plex, taken in the plex's order. Each is
// held inside the story and the text: one that ends before it starts, or starts past the story,
// is empty. The stretches follow each other in a sound file; one that reaches back into a
// stretch already taken starts where that one ended, so a damaged plex cannot have the same
// text converted again and again.
class StoryStretches {
public:
    StoryStretches(const DOCDocument* document, uint64_t storyStart, uint64_t storySize)
        : m_storyStart(storyStart),
          m_storyEnd(std::min<uint64_t>(storyStart + storySize, document->m_cpFullTextLength)),
          m_taken(storyStart) {}

    StoryRange Next(uint32_t relativeStart, uint32_t relativeEnd) {
        StoryRange range;
        if (relativeEnd <= relativeStart) return range;
        const uint64_t first = std::max(m_storyStart + relativeStart, m_taken);
        const uint64_t end = std::min(m_storyStart + relativeEnd, m_storyEnd);
        if (first >= end) return range;
        range.first = uint32_t(first);
        range.end = uint32_t(end);
        m_taken = end;
        return range;
    }

private:
    const uint64_t m_storyStart, m_storyEnd;
    uint64_t m_taken;
};

constexpr uint16_t kStoryFieldBegin = 0x0013, kStoryFieldSeparator = 0x0014, kStoryFieldEnd = 0x0015;

// The characters of the range, leaving out one code when skip is set. A note or comment is kept
// as plain text, which holds no field: each field is its result, as the pages show it, its marks
// and instructions left out (they printed as control characters and code words). A field nested
// in another's instructions is part of them; one without a separator shows nothing.
Ref<String> storyText(const DOCDocument* document, const StoryRange& range, bool skip, uint16_t skipped) {
    std::u16string text;
    if (!range.empty()) text.reserve(range.end - range.first);
    // Per field open at this point, whether its instructions are still being read.
    std::vector<bool> openFields;
    uint32_t inInstructions = 0;
    for (uint32_t cp = range.first; cp < range.end; ++cp) {
        const uint16_t character = document->GetTextChar(cp);
        if (character == kStoryFieldBegin) {
            openFields.push_back(true);
            ++inInstructions;
        } else if (character == kStoryFieldSeparator) {
            if (!openFields.empty() && openFields.back()) {
                openFields.back() = false;
                --inInstructions;
            }
        } else if (character == kStoryFieldEnd) {
            if (!openFields.empty()) {
                if (openFields.back()) --inInstructions;
                openFields.pop_back();
            }
        } else if (inInstructions == 0 && (!skip || character != skipped)) {
            text.push_back(char16_t(character));
        }
    }
    return String::create(std::move(text));
}

// The number of entries of a text plex that have text of their own: all but the closing one.
uint32_t storyTextEntries(const PLC* plex) {
    if (!plex || !plex->m_pCPs || plex->m_uiElements < 2) return 0;
    return plex->m_uiElements - 1;
}

// Moves *search past the objects of the list until one whose DOC offset is cp; none when the list
// runs out, which leaves *search at its end for every later search.
template <class Item>
Item* storyFindReference(const MutableArray* list, uint32_t* search, uint32_t cp) {
    while (*search < list->count()) {
        auto* item = cast<Item>(list->objectAtIndex((*search)++));
        if (item && item->GetDOCOffset() == cp) return item;
    }
    return nullptr;
}

// The note's text is set as its story sets it: its first paragraph's properties (the footnote
// text style) and the character properties of its first character after the reference mark and
// the spaces that follow it, for the whole of the note, which the model keeps as one run.
void storyFormatNote(DOCDocument* document, Document1* model, Note1* note, uint32_t from, uint32_t to,
                     DocParagraphRunCursor* paragraphs, const DocCharacterRunFinder& characters) {
    Paragraph1* paragraph = note->GetNoteText(false);
    auto* run = paragraph ? cast<TextRun>(paragraph->GetObjectEx(0)) : nullptr;
    if (!run || from >= to) return;
    constexpr uint16_t kNoteReferenceMark = 0x02;
    uint32_t at = from;
    while (at + 1 < to) {
        const uint16_t character = document->GetTextChar(at);
        if (character != kNoteReferenceMark && character != u' ' && character != u'\t') break;
        ++at;
    }
    Ref<PAP> pap = make<PAP>();
    if (PAPX* papx = paragraphs->Find(from)) pap->AdjustWithPAPX(document, papx);
    SetupParagraph(paragraph, document, pap.get(), nullptr);
    const CHPX* chpx = characters.Find(at);
    Ref<CharacterStyle> style = StyleObjectFromCHPX(nullptr, document, model, pap.get(), chpx);
    run->SetStyleClone(style.get());
    // A story that opens with the note's mark shows the note's number there in the mark's own
    // look, as LibreOffice prints a .doc's note.
    if (auto* footEnd = cast<FootEndNote>(note); footEnd && document->GetTextChar(from) == kNoteReferenceMark) {
        Ref<CharacterStyle> look = StyleObjectFromCHPX(nullptr, document, model, pap.get(), characters.Find(from));
        footEnd->m_pMarkLook = make<TextRun>();
        footEnd->m_pMarkLook->SetStyleClone(look.get());
    }
}

void storySetupNotes(DOCDocument* document, Document1* model, const PLC* texts, const PLC* references,
                     uint64_t storyStart, uint64_t storySize, bool endnote) {
    if (storySize == 0 || !references || !references->m_pCPs) return;
    const MutableArray* notes = model->GetDocumentContent()->m_pFootEndNotes.get();
    // A reference plex with fewer entries than the text plex ends the matching where it ends.
    const uint32_t count = std::min(storyTextEntries(texts), references->m_uiElements);
    StoryStretches stretches(document, storyStart, storySize);
    // The notes' runs are found by halving, or walking on as the notes climb: each note asking
    // from the first run grew with notes x runs (450 notes took three quarters of a .doc's
    // conversion to .docx).
    DocParagraphRunCursor paragraphs(document);
    const DocCharacterRunFinder characters(document);
    uint32_t search = 0, noteIndex = 0;
    for (uint32_t k = 0; k < count; ++k) {
        FootEndNote* note = storyFindReference<FootEndNote>(notes, &search, references->m_pCPs[k]);
        if (!note) break;
        note->m_bEndnote = endnote;
        note->m_uiNoteIndex = noteIndex++;
        note->AppendText(storyText(document, stretches.Next(texts->m_pCPs[k], texts->m_pCPs[k + 1]), false, 0).get());
        storyFormatNote(document, model, note, uint32_t(storyStart + texts->m_pCPs[k]),
                        uint32_t(storyStart + texts->m_pCPs[k + 1]), &paragraphs, characters);
    }
}

// The author's name, or the initials when the index is past the author table.
Ref<String> storyCommentAuthor(const DOCDocument* document, const ATRDPre10* record) {
    const MutableArray* owners = document->m_pGrpXstAtnOwners.get();
    if (owners && record->ibst < owners->count()) {
        if (auto* name = cast<Xst>(owners->objectAtIndex(record->ibst))) {
            const uint32_t units = std::min<uint32_t>(name->cch, uint32_t(name->rgtchar.size()));
            return RirizoReruzu::StringWithTChars(name->rgtchar.data(), 0, units);
        }
    }
    const LPXCharBuffer9* initials = record->xstUsrInitl.get();
    if (!initials) return String::literal(u"");
    const uint32_t units = std::min<uint32_t>(initials->cch, 9);
    return RirizoReruzu::StringWithTChars(initials->xcharArray, 0, units);
}

// The main-text CPs of the comment's range bookmark; false when the tag names none, or the start
// names an end the end plex does not hold, or the end comes before the start or past the main
// text.
bool storyCommentBookmark(DOCDocument* document, int32_t tag, uint32_t* start, uint32_t* end) {
    const uint32_t index = document->FindBkfIndexByTagBkmk(tag);
    const Plcfbkf* starts = document->m_pPlcfAtnbkf.get();
    const Plcfbkl* ends = document->m_pPlcfAtnbkl.get();
    if (!starts || !ends || !starts->m_pCPs || !ends->m_pCPs || index >= starts->m_uiElements ||
        index >= starts->m_pElements->count())
        return false;
    auto* bookmark = cast<FBKF>(starts->m_pElements->objectAtIndex(index));
    if (!bookmark || bookmark->ibkl >= ends->m_uiElements) return false;
    *start = starts->m_pCPs[index];
    *end = ends->m_pCPs[bookmark->ibkl];
    return *end >= *start && *end <= document->GetMainDocumentSize();
}

const ATRDPost10* storyCommentExtra(const DOCDocument* document, uint32_t k) {
    const AtrdExtra* extra = document->m_pAtrdExtra.get();
    if (!extra || !extra->commentTree || k >= extra->commentTree->count()) return nullptr;
    return cast<ATRDPost10>(extra->commentTree->objectAtIndex(k));
}

}  // namespace

Ref<Date> DateFromDTTM(const DTTM* date) {
    // A day of 0 means no date. Fields out of their ranges give none either rather than a date
    // the calendar would carry into another month.
    if (!date || date->mon < 1 || date->mon > 12 || date->dom < 1 || date->hr > 23 || date->mint > 59) return nullptr;
    const uint32_t year = uint32_t(date->yr) + 1900;
    if (date->dom > RirizoReruzu::GetLastDayOfMonth(date->mon, year)) return nullptr;
    return RirizoReruzu::CreateDate(int32_t(year), date->mon, date->dom, date->hr, date->mint, 0, false);
}

void SetupFootnotes(DOCDocument* document, Document1* model) {
    if (!document || !model) return;
    storySetupNotes(document, model, document->m_pPlcffndTxt.get(), document->m_pPlcffndRef.get(),
                    document->GetFootnoteDocumentOffset(), document->GetFootnoteDocumentSize(), false);
}

void SetupEndnotes(DOCDocument* document, Document1* model) {
    if (!document || !model) return;
    storySetupNotes(document, model, document->m_pPlcfendTxt.get(), document->m_pPlcfendRef.get(),
                    document->GetEndnoteDocumentOffset(), document->GetEndnoteDocumentSize(), true);
}

void SetupComments(DOCDocument* document, Document1* model) {
    if (!document || !model || document->GetAnnotationDocumentSize() == 0) return;
    const PLC* texts = document->m_pPlcfandTxt.get();
    PlcfandRef* references = document->m_pPlcfandRef.get();
    if (!references || !references->m_pCPs) return;
    DocumentContent* content = model->GetDocumentContent();
    const MutableArray* marks = content->m_pCommentReferences.get();
    const uint64_t storyStart = document->GetAnnotationDocumentOffset();
    const uint64_t storySize = document->GetAnnotationDocumentSize();
    const uint32_t count =
        std::min({storyTextEntries(texts), references->m_uiElements, references->m_pElements->count()});
    StoryStretches stretches(document, storyStart, storySize);
    uint32_t search = 0;
    for (uint32_t k = 0; k < count; ++k) {
        auto* record = cast<ATRDPre10>(references->m_pElements->objectAtIndex(k));
        if (!record) break;
        CommentReference* reference = storyFindReference<CommentReference>(marks, &search, references->m_pCPs[k]);
        if (!reference) break;

        Ref<DocumentPosition> start, end;
        uint32_t bookmarkStart = 0, bookmarkEnd = 0;
        if (record->lTagBkmk != -1 && storyCommentBookmark(document, record->lTagBkmk, &bookmarkStart, &bookmarkEnd)) {
            start = content->newOffsetPosition(model->ConvertDOCOffsetToGlyphOffset(bookmarkStart));
            end = content->newOffsetPosition(model->ConvertDOCOffsetToGlyphOffset(bookmarkEnd));
        } else {
            // No range bookmark, or one the file does not hold: the comment sits at its mark.
            start = content->newOffsetPosition(reference->GetGlyphOffset());
            end = start;
        }
        Ref<CommentX> comment = make<CommentX>(model, start.get());
        comment->m_pAfter = end;
        comment->m_pCommentReference = reference;
        comment->m_uiAuthorIndex = model->GetOrAddAuthor(storyCommentAuthor(document, record).get());
        if (const ATRDPost10* extra = storyCommentExtra(document, k))
            comment->m_pdtTimestamp_ = DateFromDTTM(extra->dttm.get());
        content->AddComment_(comment.get());
        const StoryRange range = stretches.Next(texts->m_pCPs[k], texts->m_pCPs[k + 1]);
        comment->SetText(storyText(document, range, true, kStoryCommentMark).get());
        reference->m_pComment_ = comment.get();
    }
}

void SetupHeadersFooters(DOCDocument* document, Document1* model) {
    if (!document || !model || document->GetHeaderDocumentSize() == 0) return;
    DocumentContent* content = model->GetDocumentContent();
    const PLC* stories = document->m_pPlcfhdd.get();
    const uint32_t storyStart = document->GetHeaderDocumentOffset();
    const uint32_t storySize = document->GetHeaderDocumentSize();
    // The stored sections: asking the content would make one for a document without text.
    const uint32_t sectionCount = content->BaseChildObject1::GetObjectCount();
    const uint32_t entries = storyTextEntries(stories);
    StoryStretches stretches(document, storyStart, storySize);
    Section1* current = nullptr;
    Section1* previous = nullptr;
    uint32_t nextSection = 0;
    // The first six stories are the note separators, which no section shows.
    for (uint32_t k = 0; k < entries; ++k) {
        const uint32_t kind = k % Section1::kHeaderFooterKindCount;
        if (current) {
            StoryRange range = stretches.Next(stories->m_pCPs[k], stories->m_pCPs[k + 1]);
            // A story ends with a paragraph mark of its own after its last paragraph's (the
            // writers put it there, and the readers of the format show no line for it): an
            // empty paragraph at the story's end is that mark, not a line of the header.
            if (range.end - range.first >= 2 && document->GetTextChar(range.end - 1) == kStoryParagraphMark &&
                document->GetTextChar(range.end - 2) == kStoryParagraphMark)
                --range.end;
            if (range.empty()) {
                HeaderFooter1* earlier = previous ? previous->GetHeaderFooter(kind) : nullptr;
                if (earlier) current->GetOrCreateHeaderFooter(kind)->SetInheritFrom(earlier);
            } else {
                HeaderFooter1* target = current->GetOrCreateHeaderFooter(kind);
                target->m_cpStartOffset = range.first - storyStart;
                target->m_bDOCStory = true;
                ParseDocumentObjectContainer(document, model, target, storyStart, range.first, range.end);
            }
        }
        if (kind == Section1::kHeaderFooterKindCount - 1) {
            // Groups past the last section would convert a second text into its headers and
            // footers: they are left out.
            if (nextSection >= sectionCount) break;
            previous = current;
            current = cast<Section1>(content->BaseChildObject1::GetObject(nextSection++));
        }
    }
    content->m_bDifferentOddEvenHeaders = document->m_pDOP->m_pDOP->fFacingPages;
}

void SetupDefaultTabInterval(DOCDocument* document, Document1* model) {
    if (!document || !model) return;
    // None, or one past any page, leaves the half inch.
    if (const uint16_t twips = document->m_pDOP->m_pDOP->dxaTab; twips > 0 && twips <= INT16_MAX)
        model->GetDocumentContent()->m_dDefaultTabInterval = twips / 1440.0;
}

void SetupParagraphSpacing(DOCDocument* document, Document1* model) {
    if (!document || !model) return;
    // A paragraph's space before adds to the space after of the one above it where the
    // compatibility options turn HTML paragraph spacing off (as LibreOffice's and later files
    // do), a .docx's w:doNotUseHTMLParagraphAutoSpacing; else the larger of the two stands.
    model->GetDocumentContent()->m_bParagraphSpacesAdd = document->m_pDOP->m_pDOP->pCopts->fDontUseHTMLParagraphAutoSpacing;
}

void SetupTrackedChanges(DocParseState*, DOCDocument* document, Document1* model) {
    if (!document || !model) return;
    model->m_bTrackChanges = document->m_pDOP->m_pDOP->fRevMarking;
    if (!model->m_pReviewObjects) model->m_pReviewObjects = MutableArray::create();
}

}  // namespace tsr::DocHelper1
