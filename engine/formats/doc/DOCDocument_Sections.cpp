// Section, note and text-box edits of the kept file: column counts, inserting and removing
// section breaks, footnotes and endnotes (reference mark, note text and both plexes), and the
// text a floating shape shows in its text box.
#include <algorithm>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCDocument_EditPages.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/DocOfficeArt.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"

namespace tsr {

namespace {
// Edits sections, notes, header stories and shape texts of the kept file, where each kind of text
// is a story in one long text and plexes record where its pieces start. The edits follow one
// pattern: change the story's text, bring the matching plex or section list in line, then let the
// terminator calls add or drop closing marks. Footnotes and endnotes share one routine and differ
// in the plexes and story they use. Text boxes are tied to shapes by a number kept in the shape
// itself, so deleting a box also renumbers the shapes after it.
constexpr char16_t kSectionMark = 0x0C;
constexpr char16_t kNoteReferenceMark = 0x02;
constexpr char16_t kSectionParagraphMark = 0x0D;
// A table cell's or row's end in a story: it ends a paragraph as the paragraph mark does.
constexpr char16_t kSectionCellMark = 0x07;
constexpr uint16_t kShapeTextIdProperty = 0x0080;  // lTxid

// The upper 16 bits hold the box index plus one, so 0x00030000 means the box at index 2. A result
// of 0 means that the shape has no text.
uint32_t shapeTextId(OfficeArtSpContainer* shape) {
    if (!shape->shapePrimaryOptions) return 0;
    const OfficeArtFOPTE* property = shape->shapePrimaryOptions->GetProperty(kShapeTextIdProperty);
    return property ? property->op : 0;
}

// Gives null both when the shape has no client text box and when it has one of another type, so
// callers must test the result.
DOCOfficeArtClientTextbox* shapeClientTextbox(OfficeArtSpContainer* shape) {
    return dynamic_cast<DOCOfficeArtClientTextbox*>(shape->clientTextbox.get());
}

// The two zero bytes are a placeholder: addNote writes the real number once the note's place among
// the others is known.
Ref<GenericPLCElement> newNoteReferenceElement() {
    Ref<GenericPLCElement> element = make<GenericPLCElement>();
    element->m_ulDataLength = 2;
    element->m_pData.assign(2, 0);
    return element;
}

// inPlace: the character at cp becomes the reference mark, the text keeping its length.
void addNote(DOCDocument* document, Ref<GenericPLC>& refPlex, Ref<GenericPLC>& textPlex, bool endnote, uint32_t cp,
             const String* text, bool inPlace) {
    // An insertion may go at the very end of the main story, but a replacement needs a character
    // there to overwrite, so cp equal to the size is refused for it.
    if (cp > document->GetMainDocumentSize() || (inPlace && cp == document->GetMainDocumentSize())) return;
    if (inPlace) {
        // SetTextChar takes a position in the whole text, while the insertion below takes one in
        // the main story.
        document->SetTextChar(document->GetMainDocumentOffset() + cp, kNoteReferenceMark);
    } else {
        Ref<String> mark = make<String>(&kNoteReferenceMark, 1);
        document->InsertMainDocumentText(mark.get(), cp, false);
    }
    document->SetupFootEndnoteCharacterProperties(document->GetMainDocumentOffset() + cp);

    // A reference entry carries 2 bytes of data, the note number, while a text entry carries none.
    // Both plexes are created with the first note.
    if (!refPlex) refPlex = make<GenericPLC>(2);
    if (!textPlex) textPlex = make<GenericPLC>(0);
    const uint32_t index = refPlex->AddElementEx(cp, newNoteReferenceElement(), document->m_cpFullTextLength, false, 0);
    // Notes are numbered by their place in the text, so every number after the new one moves.
    const auto& references = refPlex->m_pElements->objects();
    for (uint32_t k = 0; k < references.size(); ++k) {
        if (RirizoReruzu::IsNull(references[k].get())) continue;
        auto* reference = static_cast<GenericPLCElement*>(references[k].get());
        const uint32_t number = k + 1;
        // The number is stored low byte first: note 258 becomes the bytes 2 and 1. An empty entry
        // is skipped but still counts, so later numbers follow the entry's index.
        reference->m_pData.assign({uint8_t(number), uint8_t(number >> 8)});
        reference->m_ulDataLength = 2;
    }

    const uint32_t storySize = endnote ? document->GetEndnoteDocumentSize() : document->GetFootnoteDocumentSize();
    // A file whose text plex holds fewer notes than its reference plex gives no place for the new
    // note's text: it then goes at the story's end rather than past it.
    const uint32_t at = std::min(textPlex->GetElementPosition(index), storySize);
    // The note's text is stored as mark, space, text, paragraph mark, so "Hi" takes 5 characters.
    // The mark inside the note gets the same character setup as the one in the main text.
    std::u16string body;
    body.push_back(kNoteReferenceMark);
    body.push_back(u' ');
    if (text) body.append(text->data(), text->length());
    body.push_back(kSectionParagraphMark);
    Ref<String> note = make<String>(body.data(), uint32_t(body.size()));
    if (endnote) document->InsertEndnoteText(note.get(), at, true);
    else document->InsertFootnoteText(note.get(), at, true);
    // The offset is read here and not earlier, because a mark inserted into the main text moves
    // the stories that follow it.
    const uint32_t storyOffset = endnote ? document->GetEndnoteDocumentOffset() : document->GetFootnoteDocumentOffset();
    document->SetupFootEndnoteCharacterProperties(storyOffset + at);
    textPlex->AddElementEx(at, nullptr, uint32_t(body.size()), false, 0);

    if (endnote) document->AddOrDeleteEndnoteDocumentTerminatorAsNecessary();
    else document->AddOrDeleteFootnoteDocumentTerminatorAsNecessary();
    document->AddOrDeleteDocumentTerminatorAsNecessary();
}

}  // namespace

void DOCDocument::SetSectionColumns(uint32_t startCp, uint32_t endCp, int32_t count) {
    // A section has at least one column: a count of 0 or less would store 0xFFFF columns.
    const uint16_t operand = uint16_t(count < 1 ? 0 : count - 1);
    for (const Ref<Object>& entry : m_pSections->objects()) {
        if (RirizoReruzu::IsNull(entry.get())) continue;
        auto* section = static_cast<SEPX*>(entry.get());
        // Sections are half-open, so one that ends at startCp is not touched.
        if (section->m_cpMax_ <= startCp) continue;
        // Sections are in text order, so the search can stop here. With sections 0-20 and 20-50,
        // the range 5 to 20 changes the first alone, while an empty range at 20 changes the
        // second.
        if (section->m_cpMin_ > endCp || (section->m_cpMin_ == endCp && startCp < endCp)) break;
        DocHelper::DoSetPropertyWORD(section->m_pPRLs.get(), sprmSCcolumns, operand);
    }
}

// The mark belongs to the section it ends, so the new section starts at cp + 1. If the section
// runs from 0 to 51 once the mark is in at cp 20, it is cut to 0-21 and the new one covers 21-51.
void DOCDocument::AddSectionBreak(uint32_t cp, uint8_t sbkc) {
    if (cp > GetMainDocumentSize()) return;
    Ref<String> mark = make<String>(&kSectionMark, 1);
    InsertMainDocumentText(mark.get(), cp, true);

    const uint32_t count = m_pSections->count();
    for (uint32_t i = 0; i < count; ++i) {
        Object* entry = m_pSections->objectAtIndex(i);
        if (RirizoReruzu::IsNull(entry)) continue;
        auto* found = static_cast<SEPX*>(entry);
        if (found->m_cpMax_ <= cp + 1) continue;
        Ref<SEPX> added = make<SEPX>(cp + 1, found->m_cpMax_);
        found->m_cpMax_ = cp + 1;
        bool breakCopied = false;
        for (const Ref<Object>& each : found->m_pPRLs->objects()) {
            // The new section starts with the same properties as the one it was cut from. They are
            // copied one by one so that a later change to one section does not reach the other.
            Ref<SPRM> copied = static_cast<SPRM*>(each.get())->copy();
            if (copied->m_usOpCode == sprmSBkc) {
                // The break type describes how a section begins, so it goes on the section after
                // the mark; the one before keeps its own.
                copied = SPRM::initWithByte(sprmSBkc, sbkc);
                breakCopied = true;
            }
            added->m_pPRLs->addObject(copied);
        }
        if (!breakCopied) added->m_pPRLs->addObject(SPRM::initWithByte(sprmSBkc, sbkc));
        m_pSections->insertObject(added, i + 1);
        // The section table is matched to the section list by index, so it gets an entry for each
        // section added.
        m_pSectionTable->AddElementEx(cp + 1, make<SED>(), GetMainDocumentSize(), false, 0);
        return;
    }
}

void DOCDocument::DeleteSectionBreak(uint32_t cp) {
    const uint32_t before = m_pSections->count();
    // The count is taken before this call, as comparing it afterwards is the way to tell whether
    // the deletion has already joined the sections.
    DeleteMainDocumentText(cp, 1);
    // Deleting the mark already joins its section with the next one when the mark ended it; the
    // join below is only for a section list that the deletion left alone, so that a break is
    // never joined twice.
    if (m_pSections->count() != before) return;
    const uint32_t count = m_pSections->count();
    for (uint32_t i = 1; i < count; ++i) {
        Object* entry = m_pSections->objectAtIndex(i);
        Object* previous = m_pSections->objectAtIndex(i - 1);
        if (RirizoReruzu::IsNull(entry) || RirizoReruzu::IsNull(previous)) continue;
        auto* section = static_cast<SEPX*>(entry);
        // The section after the mark began at cp + 1; with the mark gone it begins at cp, which is
        // what is looked for.
        if (section->m_cpMin_ != cp) continue;
        // The earlier section takes over the range and keeps its own properties; those of the
        // removed section are dropped with it.
        static_cast<SEPX*>(previous)->m_cpMax_ = section->m_cpMax_;
        m_pSections->removeObjectAtIndex(i);
        if (i < m_pSectionTable->m_uiElements) m_pSectionTable->DeleteElementEx(i, 0);
        return;
    }
}

void DOCDocument::AddFootnote(uint32_t cp, const String* text) {
    addNote(this, m_pPlcffndRef, m_pPlcffndTxt, false, cp, text, false);
}

void DOCDocument::AddEndnote(uint32_t cp, const String* text) {
    addNote(this, m_pPlcfendRef, m_pPlcfendTxt, true, cp, text, false);
}

// Turns a character already in the text into the reference mark, so later positions in the main
// story do not move. AddFootnote and AddEndnote insert a new character instead.
void DOCDocument::PlaceNote(uint32_t cp, bool endnote, const String* text) {
    if (endnote) addNote(this, m_pPlcfendRef, m_pPlcfendTxt, true, cp, text, true);
    else addNote(this, m_pPlcffndRef, m_pPlcffndTxt, false, cp, text, true);
}

void DOCDocument::PlaceHeaderStories(const std::vector<Ref<String>>& stories) {
    // Builds the header document from nothing; if one exists already, or its plex does, nothing is
    // changed.
    if (GetHeaderDocumentSize() != 0 || m_pPlcfhdd) return;
    constexpr size_t kNoteSeparators = 6;
    std::u16string body;
    // The first six places belong to the note separators, which are left empty: they all start at
    // 0, where the first real story starts too.
    std::vector<uint32_t> starts(kNoteSeparators, 0);
    for (const Ref<String>& story : stories) {
        // An empty or null story still gets a start, equal to that of the next one, so the stories
        // after it keep their index. The stories "A", null and "BC" start at 0, 2 and 2.
        starts.push_back(uint32_t(body.size()));
        if (!story || story->length() == 0) continue;
        body.append(story->data(), story->length());
        body.push_back(kSectionParagraphMark);
    }
    // If all stories are empty, neither text nor plex is made.
    if (body.empty()) return;
    // The header document ends with one more mark, where the plex's second-to-last position
    // stands; its last position is past it and read by no one.
    body.push_back(kSectionParagraphMark);
    const uint32_t size = uint32_t(body.size());
    std::vector<uint32_t> paragraphEnds;
    for (uint32_t cp = 0; cp < size; ++cp)
        if (body[cp] == kSectionParagraphMark || body[cp] == kSectionCellMark) paragraphEnds.push_back(cp + 1);
    // The body is moved into the inserted string here, so its size and paragraph ends have to be
    // taken before this line.
    InsertHeaderText(String::create(std::move(body)).get(), 0, true);
    // Each paragraph its own properties, as the stories' paragraphs are told apart by them.
    const uint32_t offset = GetHeaderDocumentOffset();
    // The first split parts the headers from the text before them; the later ones fall just after
    // each paragraph or cell mark.
    SplitParagraphFKPAndPXAtOffset(offset);
    for (const uint32_t end : paragraphEnds) SplitParagraphFKPAndPXAtOffset(offset + end);
    Ref<GenericPLC> plex = make<GenericPLC>(0);
    for (uint32_t start : starts) plex->AddElementEx(start, nullptr, size + 1, false, 0);
    // For "A", null and "BC" the text has 6 characters with the closing mark: this entry stands at
    // 5 and the plex's last position is 7.
    plex->AddElementEx(size - 1, nullptr, size + 1, false, 0);
    m_pPlcfhdd = std::move(plex);
    AddOrDeleteDocumentTerminatorAsNecessary();
}

// Replaces the shape's text by deleting the old box and adding a new one; the box number may
// change. Null text, or content of no more than one glyph, leaves the shape without text. The
// options and client text box are created first because both steps store the number in them.
void DOCDocument::SetShapeText(OfficeArtSpContainer* shape, Document1* text) {
    if (!shape) return;
    shape->GetOrCreateShapePrimaryOptions();
    shape->GetOrCreateClientTextBox();
    const uint32_t id = shapeTextId(shape);
    if (id >> 16 != 0) DoDeleteShapeText(shape, (id >> 16) - 1);
    if (text && text->GetDocumentContent() && text->GetDocumentContent()->GetGlyphLength() > 1)
        DoAddShapeText(shape, text);
}

void DOCDocument::DoDeleteShapeText(OfficeArtSpContainer* shape, uint32_t index) {
    PLC* boxes = m_pPlcftxbxTxt.get();
    if (boxes && boxes->m_pCPs && index < boxes->m_uiElements) {
        // Both positions are read before the text goes, since the deletion moves them. The
        // renumbering depends on the old index alone.
        const uint32_t start = boxes->m_pCPs[index];
        const uint32_t end = boxes->m_pCPs[index + 1];
        FixupShapesAfterDeletingFTXBXS(index);
        FixupTbkdsAfterDeletingFTXBXS(index);
        if (end > start) DeleteTextboxText(start, end - start);
        AddOrDeleteTextboxDocumentTerminatorAsNecessary();
        AddOrDeleteDocumentTerminatorAsNecessary();
    }
    // The shape's own number is cleared even when no box was found for it, so that it cannot come
    // to point at a box added later.
    if (shape->shapePrimaryOptions) shape->shapePrimaryOptions->DeleteProperty(kShapeTextIdProperty);
    if (DOCOfficeArtClientTextbox* box = shapeClientTextbox(shape)) box->clienttextbox = 0;
}

void DOCDocument::FixupShapesAfterDeletingFTXBXS(uint32_t index) {
    if (!m_pOAContent || !m_pOAContent->GetDrawing(0) || !m_pOAContent->GetDrawing(0)->container) return;
    // With box 1 deleted, 0x00030000 (index 2) becomes 0x00020000. The deleted box's own number is
    // not lowered here; DoDeleteShapeText clears it. Numbers before it and 0 stay as they are.
    const auto lower = [index](uint32_t value) -> uint32_t {
        const uint32_t high = value >> 16;
        return high != 0 && high - 1 > index ? (high - 1) << 16 : value;
    };
    // Nested groups too: a text box inside a group must follow the renumbering as much as one
    // standing alone.
    DocEditForEachShape(m_pOAContent->GetDrawing(0)->container->groupShape.get(), [&](OfficeArtSpContainer* shape) {
        if (shape->shapePrimaryOptions) {
            if (OfficeArtFOPTE* property = shape->shapePrimaryOptions->GetProperty(kShapeTextIdProperty))
                property->op = lower(property->op);
        }
        if (DOCOfficeArtClientTextbox* box = shapeClientTextbox(shape)) box->clienttextbox = lower(box->clienttextbox);
    });
}

void DOCDocument::FixupTbkdsAfterDeletingFTXBXS(uint32_t index) {
    for (const Ref<Object>& entry : m_pPlcftxbxBkd->m_pElements->objects()) {
        if (RirizoReruzu::IsNull(entry.get())) continue;
        auto* link = static_cast<Tbkd*>(entry.get());
        // Links to boxes after the deleted one move down by one; -1 stands for no box and must
        // stay -1.
        if (link->itxbxs != -1 && link->itxbxs > int32_t(index)) --link->itxbxs;
    }
}

namespace {

// Puts element at CP at into a text-box plex before the entries already there, which then start
// after the added text (length characters): the insertion left them where it began.
uint32_t insertTextBoxEntry(PLC* plex, uint32_t at, Ref<PLCElement> element, uint32_t length) {
    const uint32_t index = plex->AddElementEx(at, std::move(element), at + length, true, 0);
    // With an insertion of 6 characters at 10, a later entry that still starts at 10 moves to 16.
    // The loop runs up to and including m_uiElements because a plex has one position more than it
    // has entries.
    for (uint32_t k = index + 1; k <= plex->m_uiElements && plex->m_pCPs[k] == at; ++k) plex->m_pCPs[k] += length;
    return index;
}

}  // namespace

void DOCDocument::DoAddShapeText(OfficeArtSpContainer* shape, Document1* text) {
    Ref<MutableString> plain = MutableString::create();
    text->GetDocumentContent()->AppendText(plain.get(), true);
    // The content's last paragraph brings its own mark; a second one here would show as an empty
    // paragraph in the box.
    if (plain->length() == 0 || plain->characterAtIndex(plain->length() - 1) != kSectionParagraphMark)
        plain->appendCharacter(kSectionParagraphMark);
    const uint32_t n = plain->length();

    PLC* boxes = m_pPlcftxbxTxt.get();
    // The last entry closes the plex and belongs to no shape, so the new text goes in at its
    // start. Boxes before it keep their index, and the numbers stored in their shapes stay right.
    const uint32_t at = boxes->m_uiElements != 0 && boxes->m_pCPs ? boxes->m_pCPs[boxes->m_uiElements - 1] : 0;
    if (at > GetTextboxDocumentSize()) return;
    InsertTextboxText(plain.get(), at, true);
    SplitParagraphFKPAndPXAtOffset(GetTextboxDocumentOffset() + at);
    Ref<String> mark = make<String>(&kSectionParagraphMark, 1);
    // One more mark closes the box's story, so the box takes n + 1 characters: "Text" with its own
    // mark is 5, and 6 in all. The splits give this mark paragraph properties apart from those of
    // the text.
    InsertTextboxText(mark.get(), at + n, true);
    SplitParagraphFKPAndPXAtOffset(GetTextboxDocumentOffset() + at + n);

    Ref<FTXBXS> story = make<FTXBXS>();
    Ref<FTXBXNonReusable> used = make<FTXBXNonReusable>();
    used->cTxbx = 1;
    story->ftxbxsunion = used;
    story->fReusable = false;
    // Ties the story back to its shape by the shape's identifier, or 0 when the shape has no
    // property record.
    story->lid = shape->shapeProp ? shape->shapeProp->spid : 0;
    const uint32_t index = insertTextBoxEntry(boxes, at, story, n + 1);
    EnsurePlcTxBxTxtTerminated();

    Ref<Tbkd> link = make<Tbkd>();
    const uint32_t linkIndex = insertTextBoxEntry(m_pPlcftxbxBkd.get(), at, link, n + 1);
    link->itxbxs = int16_t(linkIndex);
    EnsurePlcTxBxBkdTerminated();

    // Adding 1 keeps 0 free to mean no text: index 0 is stored as 0x00010000. DoDeleteShapeText
    // gets the index by undoing this.
    const uint32_t id = (index + 1) << 16;
    // The value is assigned as well as passed, because a property that already exists may hold
    // another number.
    shape->GetOrCreateShapePrimaryOptions()->GetOrCreateProperty(kShapeTextIdProperty, id)->op = id;
    if (DOCOfficeArtClientTextbox* box = shapeClientTextbox(shape)) box->clienttextbox = id;

    AddOrDeleteTextboxDocumentTerminatorAsNecessary();
    AddOrDeleteDocumentTerminatorAsNecessary();
    SetupShapeTextStyle(text, at);
}

// Walks the source paragraphs and runs in step with the text just inserted. Nothing is searched
// for: the positions are right only while the run lengths add up to the characters that were
// written. Only the first section is used.
void DOCDocument::SetupShapeTextStyle(Document1* text, uint32_t cp) {
    if (!text || text->GetSectionCount() == 0) return;
    Section1* section = text->GetSection(0);
    uint32_t at = GetTextboxDocumentOffset() + cp;
    for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i) {
        auto* paragraph = dynamic_cast<Paragraph1*>(section->GetObject(i));
        if (!paragraph) continue;
        const uint32_t paragraphStart = at;
        for (uint32_t r = 0; r < paragraph->GetObjectCount(); ++r) {
            BaseChildObject1* run = paragraph->GetObject(r);
            if (!run) continue;
            const uint32_t length = run->GetDOCLength();
            bool bold = false, italic = false, underline = false, strike = false;
            // These defaults are written for a run without a style, and for a value that its style
            // does not supply.
            uint32_t color = 0x000000FF, highlight = 0xFFFFFF00;
            double size = 11.0;
            ObjectRef fontName;
            if (CharacterStyle* style = run->GetCharacterStyle()) {
                style->GetBold(&bold);
                style->GetItalic(&italic);
                style->GetUnderline(&underline);
                style->GetStrikethrough(&strike);
                style->GetTextColor(&color);
                style->GetHighlightColor(&highlight);
                style->GetFontSize(&size);
                style->GetFontName(&fontName);
            }
            SetTextBold(at, length, bold);
            SetTextItalic(at, length, italic);
            SetTextUnderline(at, length, underline);
            SetTextStrikethrough(at, length, strike);
            SetTextColor(at, length, color);
            SetTextHighlightColor(at, length, highlight);
            SetTextFontSize(at, length, size);
            // No font name leaves the font of the inserted text unchanged.
            if (String* name = fontName.Str()) SetTextFontName(at, length, name);
            at += length;
        }
        int32_t alignment = 0;
        if (ParagraphStyle1* style = paragraph->GetParagraphStyle()) style->GetAlignment(&alignment);
        // The range takes in the paragraph mark, hence the + 1. Runs of 3 and 4 characters
        // starting at 100 end before 107, so the alignment covers 8 characters and the next
        // paragraph starts at 108.
        SetParagraphAlignment(paragraphStart, at - paragraphStart + 1, alignment);
        at += 1;
    }
}

}  // namespace tsr
