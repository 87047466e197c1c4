// DocHelper1's walk from the kept DOC file's text into the rich-text model: one forward pass over a
// CP range that advances pieces, sections and property runs by comparing ends, never looking them
// up again, and hands each character to the handler for its code.
#include <algorithm>
#include <cstdint>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper_Conversion.h"
#include "engine/formats/doc/DocParseState.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PieceTable.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/STTB.h"
#include "engine/formats/doc/Sections.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"

namespace tsr::DocHelper1 {

namespace {

constexpr uint16_t kWalkCellMark = 7;
constexpr uint16_t kWalkParagraphMark = 13;
constexpr uint16_t kWalkPageBreak = 12;
constexpr uint16_t kWalkColumnBreak = 14;
constexpr uint16_t kWalkFieldBegin = 19;
constexpr uint16_t kWalkFieldSeparator = 20;
constexpr uint16_t kWalkFieldEnd = 21;

// The depth the paragraph asks for, held to what the walk builds.
uint32_t walkWantedLevel(const PAP* pap) {
    if (!pap || !pap->m_fInTable) return 0;
    if (pap->m_itap <= 0) return 1;
    return std::min<uint32_t>(uint32_t(pap->m_itap), kMostNestedTableLevels);
}

bool walkInTable(const PAP* pap) { return pap && pap->m_fInTable; }

// A depth from the file beyond the cap: the paragraph stays at the cap and its marks read as text.
bool walkTooDeep(const PAP* pap) { return walkInTable(pap) && pap->m_itap > int32_t(kMostNestedTableLevels); }

// The field whose content the container is, and whether it is its instruction.
Tsr_Field* walkFieldOfContainer(BaseChildObject1* container, bool* isInstruction) {
    auto* content = cast<FieldContent>(container);
    auto* field = content ? cast<Tsr_Field>(content->GetParent()) : nullptr;
    if (field && isInstruction) *isInstruction = field->m_pFieldInstructions.get() == content;
    return field;
}

uint32_t walkFieldDepth(BaseChildObject1* container) {
    uint32_t depth = 0;
    for (BaseChildObject1* node = container; node; node = node->GetParent()) {
        if (cast<Tsr_Field>(node)) ++depth;
    }
    return depth;
}

// A new cell comes with an empty paragraph of its own: the walk's first paragraph of the cell.
Paragraph1* walkCellParagraph(TableCell1* cell) { return cast<Paragraph1>(cell->BaseChildObject1::GetObject(0)); }

// The most characters a run begun at cp can take: it ends with its character properties, its
// paragraph, its piece or the range. Its text is given that room at once instead of growing by
// doubling, which on a long document means a few copies and freed blocks per run; a run cut short
// by a special character or a field mark leaves the rest unused, so the room is capped.
constexpr uint64_t kWalkMostReservedRun = 512;

size_t walkRunCapacity(uint32_t cp, uint32_t cpLimit, uint32_t fc, uint64_t fcLimit, bool wide) {
    uint64_t room = cpLimit > cp ? cpLimit - cp : 1;
    if (fcLimit > fc) room = std::min<uint64_t>(room, (fcLimit - fc) / (wide ? 2 : 1) + 1);
    return size_t(std::min(room, kWalkMostReservedRun));
}

void walkAppendLeaf(DocConversionCursor* cursor, BaseChildObject1* leaf) {
    cursor->m_pParagraph->AddObject_(leaf, 0xFFFFFFFFu);
    cursor->m_pObject = nullptr;
}

}  // namespace

bool MoveToDesiredLevel(const PAP* pap, BaseChildObject1** container, uint32_t* level) {
    const uint32_t wanted = walkWantedLevel(pap);
    if (!container || !*container || !level || *level <= wanted) return false;
    BaseChildObject1* node = *container;
    while (BaseChildObject1* parent = node->GetParent()) {
        node = parent;
        if (node->GetTableLevel() <= wanted) break;
    }
    *container = node;
    *level = node->GetTableLevel();
    return true;
}

Paragraph1* CreateParagraph_(DOCDocument* document, BaseChildObject1** container, const PAP* pap,
                             DocParseState* state) {
    BaseChildObject1* target = *container;
    if (walkInTable(pap)) {
        const uint32_t wanted = walkWantedLevel(pap);
        if (auto* section = cast<Section1>(target)) target = section->NewTable(0xFFFFFFFFu);
        if (cast<Table1>(target)) {
            uint32_t level = target->GetTableLevel();
            if (!MoveToDesiredLevel(pap, &target, &level)) target = cast<Table1>(target)->NewRow(0xFFFFFFFFu);
        }
        Paragraph1* fresh = nullptr;
        if (auto* row = cast<TableRow1>(target)) {
            TableCell1* cell = row->NewCell(0xFFFFFFFFu);
            fresh = walkCellParagraph(cell);
            target = cell;
        }
        // Any other container (a field's content, a note, a cell of an outer table) nests the
        // table's parts in itself one level at a time until the paragraph's depth.
        while (auto* holder = cast<DocumentObjectContainer1>(target)) {
            if (holder->GetTableLevel() >= wanted) break;
            // A cell made just now that starts with the nested table keeps no empty paragraph before it.
            if (fresh && holder->BaseChildObject1::GetObjectCount() == 1 &&
                holder->BaseChildObject1::GetObject(0) == fresh)
                holder->DeleteObject(0);
            TableCell1* cell = holder->NewTable(0xFFFFFFFFu)->NewRow(0xFFFFFFFFu)->NewCell(0xFFFFFFFFu);
            fresh = walkCellParagraph(cell);
            target = cell;
        }
        if (fresh) {
            fresh->m_bHasEndMarker = false;
            SetupParagraph(fresh, document, pap, state);
            *container = target;
            return fresh;
        }
    } else {
        if (cast<TableRow1>(target)) target = target->GetParent();
        if (target && cast<Table1>(target)) target = target->GetParent();
    }
    auto* holder = cast<DocumentObjectContainer1>(target);
    if (!holder) return nullptr;
    Paragraph1* paragraph = holder->NewParagraphEx(0xFFFFFFFFu, false);
    SetupParagraph(paragraph, document, pap, state);
    *container = holder;
    return paragraph;
}

void CreateParagraphIfNecessary(DOCDocument* document, const PAP* pap, DocConversionCursor* cursor, uint32_t,
                                DocParseState* state) {
    if (cursor->m_pParagraph) return;
    cursor->m_pParagraph = CreateParagraph_(document, &cursor->m_pContainer, pap, state);
    cursor->m_pObject = nullptr;
}

void HandleCharacter(DOCDocument* document, uint32_t cp, DocConversionCursor* cursor, CharacterStyle* style,
                     const PAP* pap, uint16_t character, DocParseState* state) {
    if (auto* field = cast<Tsr_Field>(cursor->m_pObject)) {
        cursor->m_pContainer = field->GetInstructions();
        cursor->m_pParagraph = nullptr;
        cursor->m_pObject = nullptr;
    }
    if (!cursor->m_pObject) {
        CreateParagraphIfNecessary(document, pap, cursor, cp, state);
        if (!cursor->m_pParagraph) return;
        TextRunBase* run = nullptr;
        if (state && state->m_bDeleteRevision_) {
            HiddenTextRun* hidden = cursor->m_pParagraph->NewHiddenTextRun(0xFFFFFFFFu);
            hidden->SetStyleClone(style);
            run = hidden;
        } else {
            TextRun* visible = cursor->m_pParagraph->NewTextRun(0xFFFFFFFFu);
            visible->SetStyle_(style);
            run = visible;
        }
        SetupParagraphObjectRevisionInfo(run, state);
        cursor->m_pObject = run;
    }
    if (auto* run = cast<TextRunBase>(cursor->m_pObject)) run->AppendChar(char16_t(character));
}

void HandleEndMarker(DOCDocument* document, uint16_t character, const PAP* pap, uint32_t cp,
                     DocConversionCursor* cursor, CharacterStyle* style, DocParseState* state) {
    if (walkTooDeep(pap)) {
        HandleCharacter(document, cp, cursor, style, pap, character, state);
        return;
    }
    BaseChildObject1*& container = cursor->m_pContainer;
    // The empty paragraph a cell made here comes with: the mark's empty paragraph when it has none.
    Paragraph1* fresh = nullptr;
    auto newCellIn = [&](TableRow1* row) {
        TableCell1* cell = row->NewCell(0xFFFFFFFFu);
        fresh = walkCellParagraph(cell);
        return cell;
    };
    uint32_t level = container ? container->GetTableLevel() : 0;
    if (cast<Table1>(container)) MoveToDesiredLevel(pap, &container, &level);
    // The mark of an empty cell that starts a table nested deeper than the container opens the
    // table parts down to the paragraph's depth first, as text there would; else it would end a
    // paragraph of the container and the nested table would lose its first cell.
    if (walkInTable(pap) && !cursor->m_pParagraph && level < walkWantedLevel(pap))
        CreateParagraphIfNecessary(document, pap, cursor, cp, state);
    if (walkInTable(pap)) {
        level = container ? container->GetTableLevel() : 0;
        const uint16_t cellMark = level < 2 ? kWalkCellMark : kWalkParagraphMark;
        const bool rowEnd = level < 2 ? pap->m_fTtp != 0 : pap->m_fInnerTtp != 0;
        // A nested table's cell ends with a paragraph mark that says so: its other paragraph marks
        // end paragraphs of the cell, which as cell marks laid a one-column table's paragraphs
        // out side by side.
        const bool endsCell = level < 2 || pap->m_fInnerTableCell != 0 || rowEnd;
        if (character == cellMark && endsCell) {
            if (auto* cell = cast<TableCell1>(container)) {
                CreateParagraphIfNecessary(document, pap, cursor, cp, state);
                container = cell->GetRow();
            } else if (auto* row = cast<TableRow1>(container)) {
                if (rowEnd) {
                    SetupRowFromPAP(row, pap);
                    container = row->GetTable();
                } else {
                    newCellIn(row);
                    if (fresh) SetupParagraph(fresh, document, pap, state);
                    fresh = nullptr;
                }
            } else if (auto* table = cast<Table1>(container)) {
                // The mark ends the empty cell it opens (the first of a row, as under a cell merged
                // from above): the row stays the container, or the next cell's text would join it.
                if (!rowEnd) {
                    container = table->NewRow(0xFFFFFFFFu);
                    newCellIn(cast<TableRow1>(container));
                }
            } else if (auto* holder = cast<DocumentObjectContainer1>(container)) {
                container = holder->NewTable(0xFFFFFFFFu)->NewRow(0xFFFFFFFFu);
                newCellIn(cast<TableRow1>(container));
            }
        } else if (!cursor->m_pParagraph) {
            // A paragraph mark after nothing ends an empty paragraph of a cell, the first of a new
            // row's first cell among them: the row and cell open as text would open them. Opening
            // the row alone dropped the paragraph, and a cell of empty lines lost all but its last.
            CreateParagraphIfNecessary(document, pap, cursor, cp, state);
        }
    }
    Paragraph1* ended = cursor->m_pParagraph;
    if (cursor->m_pParagraph) {
        cursor->m_pParagraph->m_bHasEndMarker = true;
        // The walk adds nothing to a paragraph after its mark. Its DOC length is taken now, while
        // its runs are still in the cache: the first offset asked for after the walk (the notes
        // are matched by offset) then adds up paragraphs instead of reading every run of the
        // text again from memory.
        cursor->m_pParagraph->GetDOCLength();
    } else if (fresh) {
        fresh->m_bHasEndMarker = true;
        SetupParagraph(fresh, document, pap, state);
        ended = fresh;
    } else if (auto* holder = cast<DocumentObjectContainer1>(container)) {
        Paragraph1* empty = holder->NewParagraphEx(0xFFFFFFFFu, true);
        SetupParagraph(empty, document, pap, state);
        ended = empty;
    }
    // A paragraph of which nothing shows is as tall as its mark's face makes its line, and a mark
    // its character properties hide (its own or its paragraph style's) leaves it out, as
    // LibreOffice sets it: the mark character's formatting is kept for the layout. So is it for a
    // paragraph of nothing but floating objects' anchors.
    if (ended && style && (ended->HoldsOnlyHiddenText() || ended->HoldsOnlyAnchors())) {
        Ref<CharacterStyle> kept = make<CharacterStyle>();
        style->setContent(kept.get());
        kept->SetOwner_(nullptr);
        ended->m_markStyle = std::move(kept);
    }
    cursor->m_pParagraph = nullptr;
    cursor->m_pObject = nullptr;
}

namespace {

// sectionStartsNext: a section record starts at cp + 1. The walk knows it from the record it is in,
// so a file of many breaks and sections is not searched once per break.
void walkPageSectionBreak(DOCDocument* document, const PAP* pap, uint32_t cp, DocConversionCursor* cursor,
                          DocParseState* state, bool sectionStartsNext) {
    if (sectionStartsNext) {
        // The model keeps no section inside a field: each field still open here ends with its
        // section, and the end mark that the file puts in a later section is read there hidden.
        if (state && state->m_uiUntrackedFields_ == 0) {
            for (BaseChildObject1* node = cursor->m_pContainer; node; node = node->GetParent()) {
                if (auto* open = cast<Tsr_Field>(node)) {
                    open->m_bEndMarkInLaterSection = true;
                    ++state->m_uiFieldsCutBySections_;
                }
            }
        }
        uint32_t level = cursor->m_pContainer ? cursor->m_pContainer->GetTableLevel() : 0;
        MoveToDesiredLevel(pap, &cursor->m_pContainer, &level);
        cursor->m_pContainer = nullptr;
        cursor->m_pParagraph = nullptr;
    } else {
        CreateParagraphIfNecessary(document, pap, cursor, cp, state);
        if (cursor->m_pParagraph) cursor->m_pParagraph->NewPageBreak(0xFFFFFFFFu);
    }
    cursor->m_pObject = nullptr;
}

}  // namespace

void HandlePageSectionBreakMarker(DOCDocument* document, const PAP* pap, uint32_t cp, DocConversionCursor* cursor,
                                  DocParseState* state) {
    walkPageSectionBreak(document, pap, cp, cursor, state, cp != 0xFFFFFFFFu && document->IsInSectionTable(cp + 1));
}

void HandleColumnBreakMarker(DOCDocument* document, const PAP* pap, uint32_t cp, DocConversionCursor* cursor,
                             DocParseState* state) {
    CreateParagraphIfNecessary(document, pap, cursor, cp, state);
    if (cursor->m_pParagraph) cursor->m_pParagraph->NewColumnBreak(0xFFFFFFFFu);
    cursor->m_pObject = nullptr;
}

// The main story's field-table entry of the mark at cp, as Tsr_Field keeps it (kind byte, then
// the flags byte above it); 0 where the table has no entry of the mark's kind there.
uint16_t walkFieldMarkEntry(DOCDocument* document, uint32_t cp, uint16_t mark) {
    PLC* plex = document ? document->m_pPlcffldMom.get() : nullptr;
    if (!plex || !plex->m_pCPs || cp >= document->GetMainDocumentSize()) return 0;
    const uint32_t count = std::min(plex->m_uiElements, plex->m_pElements->count());
    const uint32_t* at = std::lower_bound(plex->m_pCPs, plex->m_pCPs + count, cp);
    if (at == plex->m_pCPs + count || *at != cp) return 0;
    auto* entry = dynamic_cast<FLD*>(plex->m_pElements->objectAtIndex(uint32_t(at - plex->m_pCPs)));
    if (!entry || (entry->fldch_ & 0x1F) != mark) return 0;
    return uint16_t(entry->fldch_ | entry->grffld << 8);
}

void HandleFieldBeginCharacter(DOCDocument* document, uint32_t cp, DocConversionCursor* cursor, CharacterStyle* style,
                               const PAP* pap, DocParseState* state) {
    if (auto* field = cast<Tsr_Field>(cursor->m_pObject)) {
        cursor->m_pContainer = field->GetInstructions();
        cursor->m_pParagraph = nullptr;
        cursor->m_pObject = nullptr;
    }
    if ((state && state->m_uiUntrackedFields_ > 0) || walkFieldDepth(cursor->m_pContainer) >= kMostNestedFieldLevels) {
        // Counted so that its end reads as text too instead of closing an enclosing field.
        if (state) ++state->m_uiUntrackedFields_;
        HandleCharacter(document, cp, cursor, style, pap, kWalkFieldBegin, state);
        return;
    }
    CreateParagraphIfNecessary(document, pap, cursor, cp, state);
    if (!cursor->m_pParagraph) return;
    Tsr_Field* field = cursor->m_pParagraph->NewField();
    field->m_auDOCMarkEntries[0] = walkFieldMarkEntry(document, cp, kWalkFieldBegin);
    cursor->m_pContainer = field->GetInstructions();
    cursor->m_pParagraph = nullptr;
    cursor->m_pObject = nullptr;
}

void HandleFieldSeparatorCharacter(DocConversionCursor* cursor, CharacterStyle* style, const PAP* pap,
                                   DocParseState* state) {
    bool isInstruction = false;
    Tsr_Field* field = walkFieldOfContainer(cursor->m_pContainer, &isInstruction);
    if ((state && state->m_uiUntrackedFields_ > 0) || !field || !isInstruction) {
        HandleCharacter(state ? state->m_pDOCDocument : nullptr, state ? state->m_cpCurrent : 0, cursor, style, pap,
                        kWalkFieldSeparator, state);
        return;
    }
    if (state)
        field->m_auDOCMarkEntries[1] =
            walkFieldMarkEntry(state->m_pDOCDocument, state->m_cpCurrent, kWalkFieldSeparator);
    cursor->m_pContainer = field->SeparatorRead();
    cursor->m_pParagraph = nullptr;
    cursor->m_pObject = nullptr;
}

void HandleFieldEnd(DocConversionCursor* cursor, CharacterStyle* style, const PAP* pap, DocParseState* state) {
    Tsr_Field* field = walkFieldOfContainer(cursor->m_pContainer, nullptr);
    auto* paragraph = field ? cast<Paragraph1>(field->GetParent()) : nullptr;
    if (!field && state && state->m_uiUntrackedFields_ == 0 && state->m_uiFieldsCutBySections_ > 0) {
        --state->m_uiFieldsCutBySections_;
        CreateParagraphIfNecessary(state->m_pDOCDocument, pap, cursor, state->m_cpCurrent, state);
        if (!cursor->m_pParagraph) return;
        TextRun* mark = cursor->m_pParagraph->NewTextRun(0xFFFFFFFFu);
        mark->SetStyleClone(style);
        if (CharacterStyle* own = mark->GetStyle()) own->SetHidden_(true);
        SetupParagraphObjectRevisionInfo(mark, state);
        mark->AppendChar(char16_t(kWalkFieldEnd));
        cursor->m_pObject = nullptr;
        return;
    }
    if ((state && state->m_uiUntrackedFields_ > 0) || !paragraph || !paragraph->GetParent()) {
        if (state && state->m_uiUntrackedFields_ > 0) --state->m_uiUntrackedFields_;
        HandleCharacter(state ? state->m_pDOCDocument : nullptr, state ? state->m_cpCurrent : 0, cursor, style, pap,
                        kWalkFieldEnd, state);
        return;
    }
    if (state)
        field->m_auDOCMarkEntries[2] = walkFieldMarkEntry(state->m_pDOCDocument, state->m_cpCurrent, kWalkFieldEnd);
    cursor->m_pParagraph = paragraph;
    cursor->m_pContainer = paragraph->GetParent();
    cursor->m_pObject = nullptr;
}

void HandleFootEndNote(DOCDocument* document, const PAP* pap, DocConversionCursor* cursor, uint32_t cp,
                       DocParseState* state) {
    CreateParagraphIfNecessary(document, pap, cursor, cp, state);
    if (cursor->m_pParagraph) walkAppendLeaf(cursor, make<FootEndNote>(false).get());
}

void HandleShortHorizLine(DOCDocument* document, const PAP* pap, DocConversionCursor* cursor, uint32_t cp,
                          DocParseState* state) {
    CreateParagraphIfNecessary(document, pap, cursor, cp, state);
    if (cursor->m_pParagraph) cursor->m_pParagraph->NewLine(false);
    cursor->m_pObject = nullptr;
}

void HandleLongHorizLine(DOCDocument* document, const PAP* pap, DocConversionCursor* cursor, uint32_t cp,
                         DocParseState* state) {
    CreateParagraphIfNecessary(document, pap, cursor, cp, state);
    if (cursor->m_pParagraph) cursor->m_pParagraph->NewLine(true);
    cursor->m_pObject = nullptr;
}

void HandleAnnotationRefChar(DOCDocument* document, DocumentInfo_*, const PAP* pap, DocConversionCursor* cursor,
                             uint32_t cp, DocParseState* state) {
    CreateParagraphIfNecessary(document, pap, cursor, cp, state);
    if (cursor->m_pParagraph) walkAppendLeaf(cursor, make<CommentReference>().get());
}

bool HandleSpecialCharacter(DOCDocument* document, Document1* model, DocumentInfo_* info, DocConversionCursor* cursor,
                            const PAP* pap, uint16_t character, uint32_t cp, CHPX* run, CharacterStyle* style,
                            DocParseState* state) {
    uint32_t pictureLocation = 0;
    bool fData = false, fOle2 = false, deleted = false;
    if (!DocHelper::GetSpecialCharacterPictureInfo(run, &pictureLocation, &fData, &fOle2, &deleted)) return false;
    if (deleted) {
        CreateParagraphIfNecessary(document, pap, cursor, cp, state);
        if (cursor->m_pParagraph) {
            Ref<DeletedContent> marker = make<DeletedContent>();
            marker->m_cpDOCLength = 1;
            marker->m_bDOCLengthLoaded = true;
            walkAppendLeaf(cursor, marker.get());
        }
        return true;
    }
    switch (character) {
        case 1:
            if (fData) {
                HandleDataCharacter(document, model, info, cursor, pap, cp, pictureLocation, state);
            } else if (fOle2) {
                // The model has no anchor for an embedded object yet: its preview stands for it.
                HandleEmbeddedObjectCharacter(document, cursor, pap, cp, pictureLocation, state);
            } else {
                HandlePictureCharacter(document, model, info, cursor, pap, cp, pictureLocation, state);
            }
            return true;
        case 2: HandleFootEndNote(document, pap, cursor, cp, state); return true;
        case 3: HandleShortHorizLine(document, pap, cursor, cp, state); return true;
        case 4: HandleLongHorizLine(document, pap, cursor, cp, state); return true;
        case 5: HandleAnnotationRefChar(document, info, pap, cursor, cp, state); return true;
        case 8: HandleDrawnObject(document, model, info, cursor, pap, cp, state); return true;
        case kWalkFieldBegin: HandleFieldBeginCharacter(document, cp, cursor, style, pap, state); return true;
        case kWalkFieldSeparator: HandleFieldSeparatorCharacter(cursor, style, pap, state); return true;
        case kWalkFieldEnd: HandleFieldEnd(cursor, style, pap, state); return true;
        default: return false;
    }
}

void SetupParagraphObjectRevisionInfo(ParagraphObject* object, DocParseState* state) {
    if (!object || !state) return;
    if (state->m_bInsertRevision_) {
        object->m_pTrackInsertInfo = make<Tsr_TrackChangeInfo>();
        DoSetupParagraphObjectRevisionInfo(object, object->m_pTrackInsertInfo.get(), state->m_pDOCDocument,
                                           state->m_uiIbstMarkIns, state->m_pDTTMIns.get());
    }
    if (state->m_bDeleteRevision_) {
        object->m_pTrackDeleteInfo_ = make<Tsr_TrackChangeInfo>();
        DoSetupParagraphObjectRevisionInfo(object, object->m_pTrackDeleteInfo_.get(), state->m_pDOCDocument,
                                           state->m_uiIbstMarkDel, state->m_pDTTMDel.get());
    }
}

void DoSetupParagraphObjectRevisionInfo(ParagraphObject* object, Tsr_TrackChangeInfo* record, DOCDocument* document,
                                        uint32_t authorIndex, const DTTM* date) {
    Document1* model = object ? object->GetDocument() : nullptr;
    if (!record) return;
    if (model) record->m_uiTrackChangeNumber = model->m_uiNextTrackChangeNumber++;
    STTB* authors = document ? document->m_pSttbfRMark.get() : nullptr;
    if (model && authors && authors->m_pEntries && authorIndex < authors->m_pEntries->count()) {
        const String* name = authors->EntryAt(authorIndex)->m_psString.get();
        if (name) record->m_uiAuthorIndex = model->GetOrAddAuthor(name);
    }
    record->m_pdtTimestamp_ = DateFromDTTM(date);
}

namespace {

bool hasModifiers(const CHPX* run) { return run && run->m_pSPRMs && run->m_pSPRMs->count() > 0; }

// The mark's own properties with the size and face of the run before it.
Ref<CharacterStyle> markStyleAfterRun(CharacterStyle* own, CharacterStyle* before) {
    Ref<CharacterStyle> mark = make<CharacterStyle>();
    own->setContent(mark.get());
    mark->SetOwner_(nullptr);
    double size = 0;
    if (before->GetFontSize(&size) && size > 0) mark->SetFontSize_(size, 1.0);
    ObjectRef face;
    if (before->GetFontName(&face) && face.Str()) mark->SetFontName_(face.Str());
    return mark;
}

}  // namespace

void DoWPDocumentFromDocument(DOCDocument* document, DocumentInfo_* info, Document1* model, BaseChildObject1* container,
                              uint32_t cpFirst, uint32_t cpEnd, ObjectRef* papHolder, ObjectRef* papxHolder,
                              ObjectRef* chpxHolder, ObjectRef* styleHolder, DocParseState* state) {
    if (!document || !model || !state || !papHolder || !papxHolder || !chpxHolder || !styleHolder) return;
    Ref<PAP> pap = cast<PAP>(papHolder->Object());
    Ref<PAPX> papx = cast<PAPX>(papxHolder->Object());
    Ref<CHPX> chpx = cast<CHPX>(chpxHolder->Object());
    Ref<CharacterStyle> style = cast<CharacterStyle>(styleHolder->Object());

    DocConversionCursor cursor;
    cursor.m_pContainer = container;
    if (auto* section = cast<Section1>(container)) {
        cursor.m_pParagraph = cast<Paragraph1>(section->GetObject(0));
        if (cursor.m_pParagraph) SetupParagraph(cursor.m_pParagraph, document, pap.get(), state);
    }
    if (cpFirst >= cpEnd) return;

    PLC_PCD* pieces = document->m_pCLX->m_pPCDT->m_pPlcPcd.get();
    uint32_t fc = document->GetTextPosition(cpFirst);
    uint32_t pieceIndex = 0;
    const PCD* piece = document->GetPCDAtOffset(cpFirst, &pieceIndex);
    bool wide = !(piece && piece->m_pFCCompressed && piece->m_pFCCompressed->m_bCompressed);
    uint32_t pieceEnd = piece ? pieces->m_pCPs[pieceIndex + 1] : 0xFFFFFFFFu;
    uint32_t sectionIndex = 0;
    SEPX* section = document->GetSEPXAtOffset(cpFirst, &sectionIndex);
    const auto& sections = document->m_pSections->objects();
    MutableArray* paragraphRuns = state->GetPAPXs(document);
    MutableArray* characterRuns = state->GetCHPXs(document);
    // The last run passed that had modifiers of its own.
    Ref<CHPX> formatted;

    for (uint32_t cp = cpFirst; cp < cpEnd; ++cp) {
        state->m_cpCurrent = cp;
        if (section && cp == section->m_cpMax_ && sectionIndex + 1 < sections.size()) {
            ++sectionIndex;
            section = cast<SEPX>(sections[sectionIndex].get());
        }
        if (cp == pieceEnd && piece && pieceIndex + 1 < pieces->m_uiElements) {
            ++pieceIndex;
            Object* element = pieces->m_pElements->objectAtIndex(pieceIndex);
            piece = cast<PCD>(element);
            if (piece && piece->m_pFCCompressed) {
                fc = piece->m_pFCCompressed->GetFC();
                wide = !piece->m_pFCCompressed->m_bCompressed;
            }
            pieceEnd = pieces->m_pCPs[pieceIndex + 1];
        }
        if (!cursor.m_pContainer) {
            Section1* fresh = model->GetDocumentContent()->NewSection(0xFFFFFFFFu);
            SetupSectionFromSEPX(fresh, section);
            cursor.m_pContainer = fresh;
        }
        const uint16_t character = document->GetTextChar(cp);
        // Past the last run the properties found last stay in force.
        while (papx && fc >= papx->m_fcMax) {
            if (state->m_uiPAPXIndex >= paragraphRuns->count()) {
                papx = nullptr;
                break;
            }
            ObjectRef holder;
            papx = DocHelper::NewPAP(document, &holder, state);
            pap = cast<PAP>(holder.Object());
            cursor.m_pParagraph = nullptr;
            if (chpx && chpx->m_fcMax != fc) style = StyleObjectFromCHPX(state, document, model, pap.get(), chpx.get());
        }
        while (chpx && fc >= chpx->m_fcMax) {
            if (state->m_uiCHPXIndex >= characterRuns->count()) {
                chpx = nullptr;
                break;
            }
            if (hasModifiers(chpx.get())) formatted = chpx;
            ObjectRef holder;
            chpx = NewCHP(state, document, model, pap.get(), &holder);
            style = cast<CharacterStyle>(holder.Object());
            if (!cast<Tsr_Field>(cursor.m_pObject)) cursor.m_pObject = nullptr;
        }
        bool handled = false;
        if (chpx && chpx->IsSpecial()) {
            handled = HandleSpecialCharacter(document, model, info, &cursor, pap.get(), character, cp, chpx.get(),
                                             style.get(), state);
        }
        if (!handled) {
            switch (character) {
                case kWalkCellMark:
                case kWalkParagraphMark: {
                    // A mark that starts a run without modifiers right after one with them keeps
                    // that one's size and face, as LibreOffice sets an empty paragraph there (they
                    // size its line); the run's later marks do not, nor is it hidden with it.
                    Ref<CharacterStyle> mark = style;
                    if (chpx && formatted && style && fc == chpx->m_fcMin && formatted->m_fcMax == fc &&
                        !hasModifiers(chpx.get()))
                        mark = markStyleAfterRun(style.get(), StyleObjectFromCHPX(nullptr, document, model,
                                                                                  pap.get(), formatted.get()).get());
                    HandleEndMarker(document, character, pap.get(), cp, &cursor, mark.get(), state);
                    break;
                }
                case kWalkPageBreak: {
                    const SEPX* next = section && sectionIndex + 1 < sections.size()
                                           ? cast<SEPX>(sections[sectionIndex + 1].get())
                                           : nullptr;
                    walkPageSectionBreak(document, pap.get(), cp, &cursor, state, next && next->m_cpMin_ == cp + 1);
                    break;
                }
                case kWalkColumnBreak: HandleColumnBreakMarker(document, pap.get(), cp, &cursor, state); break;
                case kWalkFieldBegin:
                    HandleFieldBeginCharacter(document, cp, &cursor, style.get(), pap.get(), state);
                    break;
                case kWalkFieldSeparator: HandleFieldSeparatorCharacter(&cursor, style.get(), pap.get(), state); break;
                case kWalkFieldEnd: HandleFieldEnd(&cursor, style.get(), pap.get(), state); break;
                default: {
                    const BaseChildObject1* before = cursor.m_pObject;
                    const uint16_t symbol = character == u'(' ? DocHelper::SymbolCharacterOfRun(chpx.get()) : 0;
                    HandleCharacter(document, cp, &cursor, style.get(), pap.get(), symbol ? symbol : character, state);
                    if (cursor.m_pObject != before) {
                        if (auto* run = cast<TextRunBase>(cursor.m_pObject); run && run->GetText()) {
                            const uint64_t fcLimit = std::min<uint64_t>(papx ? papx->m_fcMax : UINT64_MAX,
                                                                        chpx ? chpx->m_fcMax : UINT64_MAX);
                            run->GetText()->mutableU16().reserve(
                                walkRunCapacity(cp, std::min(cpEnd, pieceEnd), fc, fcLimit, wide));
                        }
                    }
                    break;
                }
            }
        }
        fc += wide ? 2 : 1;
    }
    papHolder->SetRef(pap);
    papxHolder->SetRef(papx);
    chpxHolder->SetRef(chpx);
    styleHolder->SetRef(style);
}

void ParseDocumentObjectContainer(DOCDocument* document, Document1* model, BaseChildObject1* container,
                                  uint32_t cpStoryStart, uint32_t cpFirst, uint32_t cpEnd) {
    if (!document || !model) return;
    Ref<DocParseState> state = make<DocParseState>(document);
    state->Setup(cpStoryStart, cpFirst, document->m_pPlcspaHdr.get());
    ObjectRef papHolder, papxHolder, chpxHolder, styleHolder;
    papxHolder.SetRef(DocHelper::NewPAP(document, &papHolder, state.get()));
    chpxHolder.SetRef(NewCHP(state.get(), document, model, cast<PAP>(papHolder.Object()), &styleHolder));
    DoWPDocumentFromDocument(document, model->m_pDocumentInfo.get(), model, container, cpFirst, cpEnd, &papHolder,
                             &papxHolder, &chpxHolder, &styleHolder, state.get());
}

}  // namespace tsr::DocHelper1
