/*
 * Puts back and re-runs edits to section column counts, section marks, and page and column breaks,
 * one record class per kind of edit. A record keeps its own copy of the edited position, relative
 * to the top-level parent, and looks it up again when undo or redo runs. What an edit would
 * destroy is read in DoSetup, which therefore has to run while the document still holds it.
 * Section marks need more care: removing one and making it again yields a section with another
 * object number, so the old number is kept and passed to the undo manager, whose
 * UpdateObjectNumber call lets records follow the new section.
 */
#include "engine/richtext/undo/DocSectionUndoActions.h"

#include "engine/formats/doc/DOCDocument.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/edit/MirroredRemoval.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/PositionStory.h"
#include "engine/richtext/model/Section1.h"

namespace tsr {

namespace {

// Copies the position so that a record does not share the caller's object, which may move on
// during the edit. A null position stays null, and the apply methods below then do nothing and
// report success.
Ref<DocumentPosition> keptSectionEditPosition(DocumentPosition* position) {
    return position ? position->copyRelativeToTopLevelParent() : nullptr;
}

// Does nothing without a cookie or a position, so callers need not check either.
void selectEmptyRangeAt(DocUndoCookie* cookie, DocumentPosition* position) {
    if (cookie && position) cookie->SetSelection(make<DocumentRange>(position, position));
}

// Re-makes the section mark at the location; the section that held the old number becomes the
// new one for every record. Answers the new section.
Section1* addSectionBreakAgain(Document1* document, DocumentPosition* location, int32_t type, uint32_t oldNumber,
                               DocUndoCookie* cookie) {
    // The structure may have changed since the location was last looked up, so its cache goes
    // before the copy is taken. The edit works on the copy and the stored location remains
    // available for the next undo or redo.
    location->ClearCache();
    Ref<DocumentPosition> at = location->copy();
    Section1* section = document->GetDocumentContent()->DoAddSectionBreak(at.get(), type);
    if (!section) return nullptr;
    // Zero means that no number was recorded yet, so there is nothing to map. Otherwise, if
    // section 12 was removed and comes back as 15, records that still name 12 are moved to 15;
    // without this they would go on looking for a section that is gone.
    if (oldNumber != 0 && oldNumber != section->m_ulObjectNumber)
        document->GetUndoManager()->UpdateObjectNumber(oldNumber, section->m_ulObjectNumber, section);
    // The selection runs from the stored location to wherever the edit left the copy.
    if (cookie) cookie->SetSelection(make<DocumentRange>(location, at.get()));
    return section;
}

// The paragraphs either side of a section mark; none where a table stands.
Paragraph1* lastParagraphOfSection(Section1* section) {
    // A missing section, a missing object list and an empty list all count as 0, which also keeps
    // count - 1 from wrapping around.
    const uint32_t count = section && section->objects ? section->objects->count() : 0;
    return count ? cast<Paragraph1>(section->GetObjectEx(count - 1)) : nullptr;
}

// Counterpart for the section after the mark: its first object if that is a paragraph, else null.
Paragraph1* firstParagraphOfSection(Section1* section) {
    return section && section->objects && section->objects->count() ? cast<Paragraph1>(section->GetObjectEx(0))
                                                                    : nullptr;
}

}  // namespace

// Holds a counted reference, so the section object outlives its removal from the document; undo
// tests for that case before using it.
SectionColumn::SectionColumn(Section1* section, uint32_t columns) : m_pSection(section), m_uiColumns(columns) {}

SectionColumn::~SectionColumn() = default;

DocSetSectionColumnsUndoAction::DocSetSectionColumnsUndoAction(Document1* document, DocumentPosition* start,
                                                               DocumentPosition* end, uint32_t columns)
    : DocUndoAction(document, u"Set Columns"),
      m_pLocation1(keptSectionEditPosition(start)),
      m_pLocation2(keptSectionEditPosition(end)),
      m_uiColumns(columns),
      m_sectionColumns(MutableArray::create()) {}

DocSetSectionColumnsUndoAction::~DocSetSectionColumnsUndoAction() = default;

// Records the sections from the start's to the end's, beginning with a fresh list so that a second
// setup leaves no duplicates. An end that sits at the very start of a later section does not
// include that section: from section 2 to the start of section 4, the counts of 2 and 3 are kept.
// When start and end share a section it is kept even if the end is at its start.
void DocSetSectionColumnsUndoAction::DoSetup() {
    m_sectionColumns = MutableArray::create();
    if (!m_pLocation1 || !m_pLocation2) return;
    Section1* first = m_pLocation1->GetSection();
    Section1* last = m_pLocation2->GetSection();
    for (Section1* section = first; section; section = section->GetNextSection()) {
        if (section == last && section != first && m_pLocation2->IsAtStartOfSection()) break;
        m_sectionColumns->addObject(make<SectionColumn>(section, section->GetColumnCount()));
        if (section == last) break;
    }
}

// Sets the sections one by one, since each may have had a different count, while redo can apply
// one count to the whole range.
bool DocSetSectionColumnsUndoAction::DoApplyUndo(DocUndoCookie*) {
    Document1* document = GetDocument();
    if (!document) return true;
    for (const Ref<Object>& entry : m_sectionColumns->objects()) {
        auto* kept = static_cast<SectionColumn*>(entry.get());
        // A section that no longer belongs to this document is passed over.
        if (!kept->m_pSection || kept->m_pSection->GetDocument() != document) continue;
        // An empty range at the section's start is enough to address that one section.
        Ref<DocumentPosition> at = kept->m_pSection->newStartPosition();
        at->StartRelativeToTopLevelParent();
        document->GetDocumentContent()->DoSetSectionColumns(at.get(), at.get(), kept->m_uiColumns);
    }
    return true;
}

bool DocSetSectionColumnsUndoAction::DoApplyRedo(DocUndoCookie*) {
    Document1* document = GetDocument();
    if (!document || !m_pLocation1 || !m_pLocation2) return true;
    m_pLocation1->ClearCache();
    m_pLocation2->ClearCache();
    document->GetDocumentContent()->DoSetSectionColumns(m_pLocation1.get(), m_pLocation2.get(), m_uiColumns);
    return true;
}

// Besides the two positions, the kept sections must follow a remade section. If an entry holds
// section 12 and 12 was made again as 15, the entry swaps its reference to the new object;
// otherwise undo would skip it as no longer in the document. When the object is not a section the
// entries stay as they are.
void DocSetSectionColumnsUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) {
    auto* node = cast<BaseChildObject1>(object);
    if (m_pLocation1) m_pLocation1->UpdateObjectNumber(oldNumber, newNumber, node);
    if (m_pLocation2) m_pLocation2->UpdateObjectNumber(oldNumber, newNumber, node);
    auto* section = cast<Section1>(object);
    for (const Ref<Object>& entry : m_sectionColumns->objects()) {
        auto* kept = static_cast<SectionColumn*>(entry.get());
        if (section && kept->m_pSection && kept->m_pSection->m_ulObjectNumber == oldNumber) kept->m_pSection = section;
    }
}

// Whether the position cuts a run is asked here, at construction, and remembered for undo.
DocAddSectionBreakUndoAction::DocAddSectionBreakUndoAction(Document1* document, DocumentPosition* position,
                                                           int32_t type)
    : DocUndoAction(document, u"Insert Section Break"),
      m_pLocation(keptSectionEditPosition(position)),
      m_breakType(type),
      m_bCutsRun(insertionCutsRun(document, position)) {}

DocAddSectionBreakUndoAction::~DocAddSectionBreakUndoAction() = default;

// The location lies in the section before the mark, so the section the break made is the next one.
// With no next section there is no mark to take out.
bool DocAddSectionBreakUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    if (!document || !m_pLocation) return true;
    m_pLocation->ClearCache();
    Section1* section = m_pLocation->GetSection();
    Section1* next = section ? section->GetNextSection() : nullptr;
    if (!next) return true;
    // Read before the deletion, while the section is still there; redo hands this number on so
    // that other records find the remade section.
    m_ulSectionObjectNumber = next->m_ulObjectNumber;
    document->GetDocumentContent()->DoDeleteSectionBreak(m_pLocation.get());
    // Joins only where the insertion did the cutting, so that runs which were already separate
    // there stay separate.
    if (m_bCutsRun) joinRunsCutAt(m_pLocation.get());
    m_pLocation->ClearCache();
    selectEmptyRangeAt(cookie, m_pLocation.get());
    return true;
}

bool DocAddSectionBreakUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    if (!document || !m_pLocation) return true;
    addSectionBreakAgain(document, m_pLocation.get(), m_breakType, m_ulSectionObjectNumber, cookie);
    return true;
}

void DocAddSectionBreakUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) {
    if (m_pLocation) m_pLocation->UpdateObjectNumber(oldNumber, newNumber, cast<BaseChildObject1>(object));
}

DocDeleteSectionBreakUndoAction::DocDeleteSectionBreakUndoAction(Document1* document, DocumentPosition* position)
    : DocUndoAction(document, u"Delete Section Break"), m_pLocation(keptSectionEditPosition(position)) {}

DocDeleteSectionBreakUndoAction::~DocDeleteSectionBreakUndoAction() = default;

// Has to run before the mark is deleted, because the section after it is the one whose setup is
// lost. Without a next section m_pOldPageSetup stays null, and undo takes that as nothing to put
// back.
void DocDeleteSectionBreakUndoAction::DoSetup() {
    Section1* section = m_pLocation ? m_pLocation->GetSection() : nullptr;
    Section1* next = section ? section->GetNextSection() : nullptr;
    if (!next) return;
    m_ulSectionObjectNumber = next->m_ulObjectNumber;
    m_pOldPageSetup = make<Section1>();
    next->CopyPageSetup_(m_pOldPageSetup.get());
    m_bOldDifferentFirstPage = next->m_bDifferentFirstPage;
    m_stylesAroundMark.Keep(lastParagraphOfSection(section), firstParagraphOfSection(next));
}

bool DocDeleteSectionBreakUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    if (!document || !m_pLocation || !m_pOldPageSetup) return true;
    Section1* section = addSectionBreakAgain(document, m_pLocation.get(), m_pOldPageSetup->GetBreakType(),
                                             m_ulSectionObjectNumber, cookie);
    if (!section) return true;
    // The next redo deletes this new section, so its number is the one the following undo has to
    // map from. UpdateObjectNumber below passes changes only to the location, so the number is
    // stored here.
    m_ulSectionObjectNumber = section->m_ulObjectNumber;
    // The columns through the edit that writes them into the kept file as well.
    const uint32_t columns = section->GetColumnCount();
    m_pOldPageSetup->CopyPageSetup_(section);
    section->m_bDifferentFirstPage = m_bOldDifferentFirstPage;
    // Suppose the remade section has 1 column and the old one had 3. Copying the page setup
    // already brings the model to 3, so the count is first set back to 1 and the edit then makes
    // the real change from 1 to 3. Equal counts need no edit.
    if (columns != m_pOldPageSetup->GetColumnCount()) {
        section->SetColumnCount_(columns);
        Ref<DocumentPosition> at = section->newStartPosition();
        at->StartRelativeToTopLevelParent();
        document->GetDocumentContent()->DoSetSectionColumns(at.get(), at.get(), m_pOldPageSetup->GetColumnCount());
    }
    m_pLocation->ClearCache();
    // With the cache cleared, the location resolves to the section before the new mark, and the
    // styles go back to the paragraphs on the two sides that DoSetup read them from.
    m_stylesAroundMark.Restore(lastParagraphOfSection(m_pLocation->GetSection()), firstParagraphOfSection(section));
    m_pLocation->ClearCache();
    return true;
}

bool DocDeleteSectionBreakUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    if (!document || !m_pLocation) return true;
    m_pLocation->ClearCache();
    document->GetDocumentContent()->DoDeleteSectionBreak(m_pLocation.get());
    selectEmptyRangeAt(cookie, m_pLocation.get());
    return true;
}

void DocDeleteSectionBreakUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) {
    if (m_pLocation) m_pLocation->UpdateObjectNumber(oldNumber, newNumber, cast<BaseChildObject1>(object));
}

DocAddPageBreakUndoAction::DocAddPageBreakUndoAction(Document1* document, DocumentPosition* position)
    : DocAddPageBreakUndoAction(document, position, u"Insert Page Break") {}

// Shared by page and column breaks, which differ in title and in AddBreak; undo and the stored
// state are the same for both.
DocAddPageBreakUndoAction::DocAddPageBreakUndoAction(Document1* document, DocumentPosition* position,
                                                     const char16_t* titleKey)
    : DocUndoAction(document, titleKey),
      m_pLocation(keptSectionEditPosition(position)),
      m_bCutsRun(insertionCutsRun(document, position)) {}

DocAddPageBreakUndoAction::~DocAddPageBreakUndoAction() = default;

// The break occupies one glyph at the location, so removing that glyph from the location's own
// story takes it out. Runs are joined afterwards, when nothing stands between them any more.
bool DocAddPageBreakUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    if (!document || !m_pLocation) return true;
    m_pLocation->ClearCache();
    MirroredRemoval::RemoveGlyphAt(storyOfPositionOr(document->GetDocumentContent(), m_pLocation.get()),
                                   m_pLocation->GetGlyphOffset());
    if (m_bCutsRun) joinRunsCutAt(m_pLocation.get());
    m_pLocation->ClearCache();
    selectEmptyRangeAt(cookie, m_pLocation.get());
    return true;
}

bool DocAddPageBreakUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    if (!document || !m_pLocation) return true;
    m_pLocation->ClearCache();
    // A copy is passed so that the edit cannot move the stored location, where the next undo
    // expects the break's glyph. The empty selection therefore ends up in front of the break.
    AddBreak(m_pLocation->copy().get());
    selectEmptyRangeAt(cookie, m_pLocation.get());
    return true;
}

void DocAddPageBreakUndoAction::AddBreak(DocumentPosition* position) {
    GetDocument()->GetDocumentContent()->DoAddPageBreak(position);
}

void DocAddPageBreakUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) {
    if (m_pLocation) m_pLocation->UpdateObjectNumber(oldNumber, newNumber, cast<BaseChildObject1>(object));
}

DocAddColumnBreakUndoAction::DocAddColumnBreakUndoAction(Document1* document, DocumentPosition* position)
    : DocAddPageBreakUndoAction(document, position, u"Insert Column Break") {}

// The one step that differs from a page break; the inherited redo reaches it through the virtual
// call.
void DocAddColumnBreakUndoAction::AddBreak(DocumentPosition* position) {
    GetDocument()->GetDocumentContent()->DoAddColumnBreak(position);
}

}  // namespace tsr
