// The editor's user steps on the model, each registering what undoes it, and the manager's
// reports back. Nothing here lays out pages, checks spelling, scrolls or draws: the steps re-break
// the lines of what they changed.
#include <utility>

#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "app/wordprocessor/view/UndoRecords.h"
#include "platform/foundation/Date.h"

namespace tsr {

void DocumentView::setDocument(Ref<Document> document) {
    if (m_pDocument) m_pDocument->unregisterView(this);
    m_pDocument = std::move(document);
    m_pUndoManager->removeUndoObjects();
    while (m_pUndoManager->groupingLevel() > 0) m_pUndoManager->endUndoGrouping();
    m_pSelectionRange->setSelected(false);
    m_pInsertionPoint->fromInsertionPoint(nullptr);
    if (!m_pDocument) return;
    m_pDocument->registerView(this);
    if (!m_pDocument->firstDocumentObject()) m_pDocument->NewParagraph();
    m_pDocument->moveInsertionPointToStart(m_pInsertionPoint.get());
    m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
    if (m_bLaysOutDocument) attachForDisplay();
}

void DocumentView::selectRange(const InsertionPoint* start, const InsertionPoint* end) {
    m_pSelectionRange->ipstart()->fromInsertionPoint(start);
    m_pSelectionRange->ipend()->fromInsertionPoint(end);
    m_pSelectionRange->setSelected(true);
}

DocumentObjectContainer* DocumentView::containerOfRange(const SelectionRange* range) const {
    if (auto* shared =
            DocumentObjectContainer::innermostContainerOf(range->ipstart()->paragraph(), range->ipend()->paragraph()))
        return shared;
    return m_pDocument.get();
}

void DocumentView::positionInContainer(const DocumentObjectContainer* container, const InsertionPoint* point,
                                       uint32_t& child, uint32_t& characterIndex, bool rangeEnd) {
    DocumentObject* holder = container ? container->immediateChildDocumentObject(point->paragraph()) : nullptr;
    const int32_t index = holder ? container->hintedIndexOf(holder) : kLightNotFound;
    child = index == kLightNotFound ? UINT32_MAX : uint32_t(index);
    auto* paragraph = cast<Paragraph>(point->paragraph());
    characterIndex = paragraph ? uint32_t(paragraph->charIndexOfInsertionPoint(const_cast<InsertionPoint*>(point))) : 0;
    // The index into a cell's paragraph means nothing to the container: put back against the
    // object that follows a deleted table, it would land in the middle of that object's text.
    if (cast<Table>(holder)) characterIndex = rangeEnd ? 1 : 0;
}

bool DocumentView::attachedToDocument(const BaseChildObject* object) const {
    // Each node up to the document must still be in its parent's list.
    while (object && object != m_pDocument.get()) {
        const BaseChildObject* up = object->parent();
        if (!up || up->indexOfObject(object) == kLightNotFound) return false;
        object = up;
    }
    return object && object == m_pDocument.get();
}

void DocumentView::joinRunsOf(DocumentObject* object) {
    auto* paragraph = cast<Paragraph>(object);
    if (!paragraph || paragraph->blockCount() < 2) return;
    // The runs go, not the places: the caret and the selection's ends keep their characters.
    InsertionPoint* points[] = {m_pInsertionPoint.get(), m_pSelectionRange->ipstart(), m_pSelectionRange->ipend()};
    int32_t indexes[3] = {};
    for (int k = 0; k < 3; ++k)
        if (points[k]->paragraph() == paragraph) indexes[k] = paragraph->charIndexOfInsertionPoint(points[k]);
    if (!paragraph->combineBlocks()) return;
    for (int k = 0; k < 3; ++k)
        if (points[k]->paragraph() == paragraph) paragraph->updateInsertionPointFromCharIndex(points[k], indexes[k]);
    // The lines named the runs that went.
    paragraph->recalculateLines();
}

void DocumentView::joinRunsAroundCaretAndSelection() {
    joinRunsOf(m_pInsertionPoint->paragraph());
    joinRunsOf(m_pSelectionRange->ipstart()->paragraph());
    joinRunsOf(m_pSelectionRange->ipend()->paragraph());
}

void DocumentView::storeRangePositions(UndoContainerRecord* record, const DocumentObjectContainer* container,
                                       const SelectionRange* range) {
    uint32_t startChild = 0, startIndex = 0, endChild = 0, endIndex = 0;
    positionInContainer(container, range->ipstart(), startChild, startIndex);
    positionInContainer(container, range->ipend(), endChild, endIndex, true);
    record->setPositions(startChild, startIndex, endChild, endIndex);
}

void DocumentView::recalculateCaretParagraph() {
    if (DocumentObject* paragraph = m_pInsertionPoint->paragraph()) paragraph->recalculateLines();
    if (m_pDocument) m_pDocument->setLastModifiedDate(Date::now().get());
}

// --- undo -----------------------------------------------------------------------------------

void DocumentView::registerUndoRecord(Ref<UndoBase> record) {
    if (!record) return;
    if (m_pUndoManager->groupingLevel() == 0) m_pUndoManager->beginUndoGrouping();
    record->setInsertionPoint(m_pInsertionPoint.get());
    record->setSelectionRange(m_pSelectionRange.get());
    m_pUndoManager->registerUndo(std::move(record));
}

void DocumentView::endUndoStep() { m_pUndoManager->endUndoGrouping(); }

void DocumentView::undo() {
    while (m_pUndoManager->groupingLevel() > 0) m_pUndoManager->endUndoGrouping();
    m_pUndoManager->performUndo();
}

void DocumentView::redo() {
    while (m_pUndoManager->groupingLevel() > 0) m_pUndoManager->endUndoGrouping();
    m_pUndoManager->performRedo();
}

// Content pasted back or cut out splits the runs at its ends, which are where the records leave
// the caret and the selection: those paragraphs join their runs again.
void DocumentView::didCompleteUndo(UndoBase* action) {
    joinRunsAroundCaretAndSelection();
    // A deletion put back may have joined and split paragraphs anywhere in its range; only the
    // record itself says so, not a group holding it.
    if (cast<UndoDeleteRange>(action) && m_pDocument) m_pDocument->recalculateLines();
    recalculateCaretParagraph();
}

void DocumentView::didCompleteRedo(UndoBase*) {
    joinRunsAroundCaretAndSelection();
    recalculateCaretParagraph();
}

void DocumentView::tableChanged(Table* table) {
    if (!table) return;
    table->recalculateLines();
    if (auto* container = cast<DocumentObjectContainer>(table->parent())) {
        const int32_t index = container->hintedIndexOf(table);
        if (index != kLightNotFound) container->invalidateLayoutFrom(uint32_t(index));
    }
}

// --- deleting and typing --------------------------------------------------------------------

void DocumentView::deleteSelection(bool registerUndo, bool closeStep, bool characterWise) {
    SelectionRange* selection = m_pSelectionRange.get();
    if (!m_pDocument) return;
    DocumentObjectContainer* container = containerOfRange(selection);
    uint32_t startChild = 0, startIndex = 0;
    positionInContainer(container, selection->ipstart(), startChild, startIndex);
    // A range that begins in a table takes the table, and the start's paragraph with it.
    const bool startsInTable = cast<Table>(container->immediateChildDocumentObject(selection->ipstart()->paragraph()));
    // An empty selection deletes nothing and has nothing to undo; its copy is not empty when it
    // stands before a picture, which undo would then paste in as a second one.
    if (registerUndo && !selection->isEmpty()) {
        DocumentObject* end = selection->ipend()->paragraph();
        createUndoForDelete(closeStep, characterWise, container,
                            end ? cast<DocumentObjectContainer>(end->parent()) : nullptr);
    }
    m_pDocument->deleteCharactersInRange(selection, false);
    m_pInsertionPoint->fromInsertionPoint(selection->ipstart());
    if (startsInTable && !attachedToDocument(m_pInsertionPoint->paragraph())) {
        // The caret goes where the range began: the start of what now stands there, else the end
        // of what stands before it.
        const auto count = int64_t(container->objects() ? container->objects()->count() : 0);
        if (int64_t(startChild) < count) {
            auto* next = cast<DocumentObject>(container->GetObjectAtIndex(int32_t(startChild)));
            m_pInsertionPoint->setParagraph(next);
            next->moveInsertionPointToStart(m_pInsertionPoint.get());
        } else if (count > 0) {
            auto* previous = cast<DocumentObject>(container->GetObjectAtIndex(int32_t(count - 1)));
            m_pInsertionPoint->setParagraph(previous);
            previous->moveInsertionPointToEnd(m_pInsertionPoint.get());
        } else {
            m_pDocument->moveInsertionPointToStart(m_pInsertionPoint.get());
        }
        selection->ipstart()->fromInsertionPoint(m_pInsertionPoint.get());
    }
    selection->setSelected(false);
    const BackspacedCharacter backspaced = std::exchange(m_backspaced, BackspacedCharacter{});
    auto* paragraph = cast<Paragraph>(m_pInsertionPoint->paragraph());
    const int32_t runs = paragraph ? paragraph->blockCount() : 0;
    // The cut leaves the runs split where it began.
    joinRunsOf(m_pInsertionPoint->paragraph());
    m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
    // One character gone within its paragraph, the runs as they were: nothing before it changed,
    // and past it the text is what it was, so the lines before it are kept and those after it
    // taken up again where they break as they did.
    // A run the deletion emptied and took away is laid out whole: the kept lines would name it.
    auto* block = cast<Block>(backspaced.block.get());
    if (paragraph && backspaced.paragraph.get() == paragraph && backspaced.offset >= 0 && block &&
        paragraph->blockCount() == runs && paragraph->indexOfObject(block) != kLightNotFound) {
        bool changed = false;
        paragraph->recalculateLinesAfterEditAt(Rect{Point{}, Size{float(paragraph->width()), 0}}, &changed,
                                               backspaced.offset,
                                               Paragraph::EditedBlock{block, backspaced.widthBefore, -1});
        if (m_pDocument) m_pDocument->setLastModifiedDate(Date::now().get());
        return;
    }
    recalculateCaretParagraph();
}

void DocumentView::deleteCharacterBeforeCurrentInsertionPoint(bool registerUndo, bool closeStep, bool characterWise) {
    if (m_pSelectionRange->selected()) {
        hideMenuIfShowing();
        deleteSelection(registerUndo, closeStep, characterWise);
        if (spellCheckEnabled)
            if (auto* container = cast<DocumentObjectContainer>(
                    m_pInsertionPoint->paragraph() ? m_pInsertionPoint->paragraph()->parent() : nullptr))
                if (auto* paragraph = cast<Paragraph>(m_pInsertionPoint->paragraph()))
                    container->spellCheckParagraph(paragraph);
        finishDelete(true);
        return;
    }
    DocumentObject* paragraph = m_pInsertionPoint->paragraph();
    auto* container = paragraph ? cast<DocumentObjectContainer>(paragraph->parent()) : nullptr;
    if (!container) return;
    const int32_t topBefore = caretTopForWrite();
    // The character before the caret as a one-character range, so that its undo is a
    // deletion's. A step back into a table is the model's own (it moves into the table) and
    // has nothing to record.
    Ref<InsertionPoint> before = m_pInsertionPoint->copy();
    const bool moved = container->moveBackwards(before.get());
    if (registerUndo && moved && before->paragraph() && before->paragraph()->parent() == container &&
        cast<Paragraph>(before->paragraph())) {
        if (auto* own = cast<Paragraph>(before->paragraph()); own == m_pInsertionPoint->paragraph()) {
            // The run the character is in: the one the point after it names, unless that point
            // stands at its run's start (the character then ends the run before).
            Ref<InsertionPoint> inside = before->copy();
            own->updateInsertionPointFromCharIndex(inside.get(), own->charIndexOfInsertionPoint(before.get()) + 1);
            auto* text = cast<TextBlock>(inside->block());
            if (text && inside->uiBlockIndex() == 0) text = nullptr;
            m_backspaced = {Ref<BaseChildObject>(own), Ref<BaseChildObject>(text), text ? text->width() : 0,
                            own->charIndexOfInsertionPoint(before.get())};
            if (text) text->setWidth(0);
        }
        selectRange(before.get(), m_pInsertionPoint.get());
        deleteSelection(true, closeStep, true);
        if (spellCheckEnabled) restartSpellTimer();
        finishDelete(caretTopForWrite() != topBefore);
        return;
    }
    if (!moved && container == m_pDocument.get()) {
        // At the very start of the document nothing goes, yet the step is recorded (for the
        // empty range) and the document is marked changed, as a backspace always does.
        m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
        if (registerUndo) createUndoForDelete(closeStep, false, container, container);
        finishDelete(false);
        return;
    }
    if (!moved) {
        // At the start of a cell nothing goes and nothing is recorded: the caret leaves the cell
        // backwards.
        if (m_pDocument) m_pDocument->moveBackwards(m_pInsertionPoint.get());
        m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
        if (spellCheckEnabled && m_pDocument) m_pDocument->spellCheck();
        finishDelete(false);
        return;
    }
    container->deleteCharacterBeforeInsertionPoint(m_pInsertionPoint.get());
    recalculateCaretParagraph();
    m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
    finishDelete(true);
}

void DocumentView::writeCharacterAtCurrentInsertionPoint(const String* text, bool registerUndo) {
    if (!text || !m_pDocument) return;
    // Typing over a selection makes its deletion a step of its own.
    if (m_pSelectionRange->selected()) deleteCharacterBeforeCurrentInsertionPoint(registerUndo, true, false);
    const int32_t topBefore = caretTopForWrite();
    auto* paragraph = cast<Paragraph>(m_pInsertionPoint->paragraph());
    auto* container = paragraph ? cast<DocumentObjectContainer>(paragraph->parent()) : nullptr;
    if (!container) return;
    Ref<String> rest;
    // The return puts a paragraph in front of the table, and the rest of the text goes there. That
    // paragraph may open the first cell of a table around it, where the next return does the same
    // one level out: each is a record of its own, or the undo of the text would look for it in a
    // container it never reached.
    while (text->length() > 0 && text->view()[0] == u'\n') {
        auto* outer = containerBeforeOpeningTable();
        if (!outer) break;
        if (registerUndo) registerUndoRecord(UndoParagraphBeforeTable::initWithDocument(outer));
        static const Ref<String> kReturn = String::create(std::u16string(u"\n"));
        container->writeCharacter(kReturn.get(), m_pInsertionPoint.get());
        rest = String::create(text->view().substr(1));
        text = rest.get();
        paragraph = cast<Paragraph>(m_pInsertionPoint->paragraph());
        container = paragraph ? cast<DocumentObjectContainer>(paragraph->parent()) : nullptr;
        if (!container) return;
    }
    if (registerUndo && !(rest && rest->length() == 0)) {
        uint32_t child = 0, index = 0;
        positionInContainer(container, m_pInsertionPoint.get(), child, index);
        registerUndoRecord(UndoInsertText::initWithDocument(container, this, child, index, text));
    }
    // The container breaks a paragraph for a leading line feed and writes nothing after it, so
    // the text goes in line by line.
    const std::u16string_view all = text->view();
    // The paragraph the container's write last laid out: when the caret ends in it, it needs no
    // second layout.
    const DocumentObject* laidOut = nullptr;
    for (size_t from = 0; from < all.size();) {
        const size_t feed = all.find(u'\n', from);
        const size_t to = feed == std::u16string_view::npos ? all.size() : feed;
        DocumentObject* at = m_pInsertionPoint->paragraph();
        auto* holder = at ? cast<DocumentObjectContainer>(at->parent()) : nullptr;
        if (!holder) break;
        if (to > from) {
            holder->writeCharacter(String::create(all.substr(from, to - from)).get(), m_pInsertionPoint.get());
            laidOut = m_pInsertionPoint->paragraph() == at ? at : nullptr;
        }
        if (feed == std::u16string_view::npos) break;
        laidOut = nullptr;
        static const Ref<String> kLineFeed = String::create(std::u16string(u"\n"));
        holder->writeCharacter(kLineFeed.get(), m_pInsertionPoint.get());
        from = feed + 1;
    }
    m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
    m_pSelectionRange->setSelected(false);
    if (laidOut && laidOut == m_pInsertionPoint->paragraph()) {
        if (m_pDocument) m_pDocument->setLastModifiedDate(Date::now().get());
    } else {
        recalculateCaretParagraph();
    }
    finishWrite(text, topBefore);
}

Paragraph* DocumentView::splitParagraphAtCaret(DocumentObjectContainer* container, Paragraph* paragraph,
                                               bool registerUndo) {
    if (registerUndo) {
        // The return that splits the paragraph is its own record of the step.
        uint32_t child = 0, index = 0;
        positionInContainer(container, m_pInsertionPoint.get(), child, index);
        static const Ref<String> kLineFeed = String::create(std::u16string(u"\n"));
        registerUndoRecord(UndoInsertText::initWithDocument(container, this, child, index, kLineFeed.get()));
    }
    Ref<Paragraph> next = container->splitParagraph(paragraph, m_pInsertionPoint.get());
    if (next) next->moveInsertionPointToStart(m_pInsertionPoint.get());
    return next.get();
}

DocumentObjectContainer* DocumentView::containerBeforeOpeningTable() const {
    DocumentObject* paragraph = m_pInsertionPoint->paragraph();
    auto* cell = paragraph ? cast<TableCell>(paragraph->parent()) : nullptr;
    Table* table = cell ? cell->parentTable() : nullptr;
    auto* outer = table ? cast<DocumentObjectContainer>(table->parent()) : nullptr;
    if (!outer || outer->firstDocumentObject() != table || !table->isTopLeftCell(cell) ||
        !cell->insertionPointIsAtBeginning(m_pInsertionPoint.get()))
        return nullptr;
    return outer;
}

// --- pasting, pictures and tables -----------------------------------------------------------

void DocumentView::pasteObjects(const Array* objects, bool registerUndo) {
    if (!objects || !m_pDocument) return;
    if (m_pSelectionRange->selected()) deleteSelection(registerUndo);
    auto* paragraph = cast<Paragraph>(m_pInsertionPoint->paragraph());
    auto* container = paragraph ? cast<DocumentObjectContainer>(paragraph->parent()) : nullptr;
    if (!container) return;
    // Content that opens with a table goes in front of the caret's paragraph whatever the caret's
    // place in it: split there first, as for a new table, so that what the paste puts in is one
    // range from the caret on, and its undo takes away nothing else.
    if (objects->count() > 0 && !cast<Paragraph>(objects->objectAtIndex(0)) &&
        !paragraph->insertionPointIsAtBeginning(m_pInsertionPoint.get())) {
        splitParagraphAtCaret(container, paragraph, registerUndo);
        paragraph = cast<Paragraph>(m_pInsertionPoint->paragraph());
        if (!paragraph) return;
    }
    uint32_t startChild = 0, startIndex = 0, endChild = 0, endIndex = 0;
    positionInContainer(container, m_pInsertionPoint.get(), startChild, startIndex);
    Ref<DocumentObject> first = m_pInsertionPoint->paragraph();
    Ref<UndoPasteBlocks> record =
        registerUndo ? UndoPasteBlocks::initWithDocumentViewBlocks(container, this, objects) : nullptr;
    if (record) record->keepFormattingOf(first.get());
    container->pasteArray(const_cast<Array*>(objects), m_pInsertionPoint.get());
    joinRunsOf(first.get());
    joinRunsOf(m_pInsertionPoint->paragraph());
    positionInContainer(container, m_pInsertionPoint.get(), endChild, endIndex);
    for (uint32_t k = startChild; k <= endChild && k <= uint32_t(INT32_MAX); ++k)
        if (auto* child = cast<DocumentObject>(container->GetObjectAtIndex(int32_t(k)))) child->recalculateLines();
    if (record) {
        record->setPositions(startChild, startIndex, endChild, endIndex);
        registerUndoRecord(record);
    }
    recalculateCaretParagraph();
}

void DocumentView::insertImage(Picture* picture, uint16_t ratio, bool registerUndo) {
    if (!picture || !m_pDocument) return;
    if (m_pSelectionRange->selected()) deleteSelection(registerUndo);
    auto* paragraph = cast<Paragraph>(m_pInsertionPoint->paragraph());
    auto* container = paragraph ? cast<DocumentObjectContainer>(paragraph->parent()) : nullptr;
    if (!container) return;
    uint32_t child = 0, index = 0;
    positionInContainer(container, m_pInsertionPoint.get(), child, index);
    Ref<ImageBlock> block = paragraph->insertImage(picture, m_pInsertionPoint.get(), ratio);
    paragraph->updateInsertionPointFromCharIndex(m_pInsertionPoint.get(), int32_t(index) + 1);
    if (registerUndo) {
        Ref<UndoInsertImage> record = UndoInsertImage::initWithDocument(container, block.get());
        record->setUiStartDocumentObjectIndex(child);
        record->setUiIndexIntoStartDocumentObject(index);
        registerUndoRecord(record);
    }
    recalculateCaretParagraph();
}

Table* DocumentView::insertTable(int32_t rows, int32_t columns, bool registerUndo) {
    if (!m_pDocument || rows < 1 || columns < 1) return nullptr;
    if (m_pSelectionRange->selected()) deleteSelection(registerUndo);
    Ref<Paragraph> paragraph = cast<Paragraph>(m_pInsertionPoint->paragraph());
    auto* container = paragraph ? cast<DocumentObjectContainer>(paragraph->parent()) : nullptr;
    if (!container) return nullptr;
    if (!paragraph->insertionPointIsAtBeginning(m_pInsertionPoint.get())) {
        paragraph = splitParagraphAtCaret(container, paragraph.get(), registerUndo);
        if (!paragraph) return nullptr;
    }
    const int32_t at = container->hintedIndexOf(paragraph.get());
    if (at == kLightNotFound) return nullptr;
    Ref<Table> table = make<Table>();
    container->insertDocumentObject(table, at);
    // Rows take the table's width as they are added.
    table->setWidth(container->width());
    for (int32_t r = 0; r < rows; ++r) {
        Ref<TableRow> row = table->NewRow();
        for (int32_t c = 0; c < columns; ++c) row->NewCellWithParagraph();
    }
    table->updateColumnWidths();
    table->recalculateLines();
    paragraph->recalculateLines();
    if (registerUndo) {
        Ref<Array> blocks = Array::create({Ref<Object>(table->copy())});
        Ref<UndoInsertTable> record = UndoInsertTable::initWithDocumentViewBlocks(container, this, blocks.get());
        record->setUiStartDocumentObjectIndex(uint32_t(at));
        record->setUiIndexIntoStartDocumentObject(0);
        registerUndoRecord(record);
    }
    table->moveInsertionPointToStart(m_pInsertionPoint.get());
    m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
    m_pSelectionRange->setSelected(false);
    recalculateCaretParagraph();
    return table.get();
}

// --- formatting -----------------------------------------------------------------------------

namespace {

// The range one character wider on each side, within each end's paragraph.
Ref<SelectionRange> widenedStyleRange(const SelectionRange* range) {
    Ref<SelectionRange> wide = make<SelectionRange>();
    wide->ipstart()->fromInsertionPoint(range->ipstart());
    wide->ipend()->fromInsertionPoint(range->ipend());
    wide->setSelected(true);
    UndoStyleChange::widenByOneCharacter(wide.get());
    return wide;
}

}  // namespace

void DocumentView::applyStyle(StyleChange* change, bool registerUndo) {
    if (!change || !m_pDocument || !m_pInsertionPoint->paragraph()) return;
    const bool selected = m_pSelectionRange->selected();
    Ref<SelectionRange> range = make<SelectionRange>();
    if (selected) range->fromSelectionRange(m_pSelectionRange.get());
    else range->fromInsertionPoint(m_pInsertionPoint.get());
    DocumentObjectContainer* container = containerOfRange(range.get());
    uint32_t startChild = 0, startIndex = 0, endChild = 0, endIndex = 0;
    positionInContainer(container, range->ipstart(), startChild, startIndex);
    positionInContainer(container, range->ipend(), endChild, endIndex, true);
    Ref<UndoStyleChange> record;
    if (registerUndo) {
        record = UndoStyleChange::initWithDocument(container, this, selected);
        Ref<MutableArray> before = MutableArray::create();
        m_pDocument->copySelectionToArray(widenedStyleRange(range.get()).get(), before.get());
        record->setOriginalBlocks(before.get());
        if (!selected) record->setParagraphBefore(cast<Paragraph>(m_pInsertionPoint->paragraph()));
    }
    if (selected) m_pDocument->applyStyle(change, m_pSelectionRange.get());
    else container->applyStyleAtInsertionPoint(change, m_pInsertionPoint.get());
    if (record) {
        // The same characters, wherever the change has put their runs.
        if (auto* first = cast<DocumentObject>(container->GetObjectAtIndex(int32_t(startChild)))) {
            range->ipstart()->setParagraph(first);
            first->updateInsertionPoint(range->ipstart(), int32_t(startIndex));
        }
        if (auto* last = cast<DocumentObject>(container->GetObjectAtIndex(int32_t(endChild)))) {
            range->ipend()->setParagraph(last);
            last->updateInsertionPoint(range->ipend(), int32_t(endIndex));
        }
        if (selected) range->fromSelectionRange(m_pSelectionRange.get());
        Ref<MutableArray> after = MutableArray::create();
        m_pDocument->copySelectionToArray(widenedStyleRange(range.get()).get(), after.get());
        record->setFinalBlocks(after.get());
        record->setPositions(startChild, startIndex, endChild, endIndex);
        registerUndoRecord(record);
    }
    recalculateCaretParagraph();
}

void DocumentView::addTableRow(bool registerUndo) {
    DocumentObject* paragraph = m_pInsertionPoint->paragraph();
    auto* cell = paragraph ? cast<TableCell>(paragraph->parent()) : nullptr;
    Table* table = cell ? cell->parentTable() : nullptr;
    auto* container = table ? cast<DocumentObjectContainer>(table->parent()) : nullptr;
    const int32_t at = container ? container->hintedIndexOf(table) : kLightNotFound;
    if (at == kLightNotFound) return;
    // The whole table is the range both copies cover.
    Ref<SelectionRange> whole = make<SelectionRange>();
    table->moveInsertionPointToStart(whole->ipstart());
    table->moveInsertionPointToEnd(whole->ipend());
    whole->setSelected(true);
    Ref<UndoTableChange> record;
    if (registerUndo) {
        record = UndoTableChange::initWithDocument(container, this, true);
        // The table itself: a copy of the range over a table of one cell would be that cell's
        // paragraphs.
        Ref<Array> before = Array::create({Ref<Object>(table->copy())});
        record->setOriginalBlocks(before.get());
    }
    table->NewRowWithCells();
    tableChanged(table);
    if (record) {
        table->moveInsertionPointToEnd(whole->ipend());
        Ref<Array> after = Array::create({Ref<Object>(table->copy())});
        record->setFinalBlocks(after.get());
        storeRangePositions(record.get(), container, whole.get());
        registerUndoRecord(record);
    }
    m_pSelectionRange->setSelected(false);
}

void DocumentView::formatParagraphs(bool registerUndo, void (*change)(DocumentObjectContainer*, DocumentView*, int32_t),
                                    int32_t value) {
    if (!m_pDocument || !m_pInsertionPoint->paragraph()) return;
    Ref<SelectionRange> range = make<SelectionRange>();
    if (m_pSelectionRange->selected()) range->fromSelectionRange(m_pSelectionRange.get());
    else range->fromInsertionPoint(m_pInsertionPoint.get());
    DocumentObjectContainer* container = containerOfRange(range.get());
    if (registerUndo) {
        uint32_t first = 0, index = 0, last = 0, endIndex = 0;
        positionInContainer(container, range->ipstart(), first, index);
        positionInContainer(container, range->ipend(), last, endIndex);
        // Made before the change: it keeps the values the change replaces.
        registerUndoRecord(UndoDocumentObjectStyle::initWithDocument(container, first, index, last));
    }
    change(container, this, value);
    recalculateCaretParagraph();
}

void DocumentView::setAlignment(int32_t alignment, bool registerUndo) {
    formatParagraphs(
        registerUndo,
        [](DocumentObjectContainer* container, DocumentView* view, int32_t value) {
            if (view->selectionRange()->selected())
                container->setAlignmentAtSelectionRange(value, view->selectionRange());
            else container->setAlignment(value, view->insertionPoint());
        },
        alignment);
}

void DocumentView::indentRight(bool registerUndo) { indent(1, registerUndo); }

void DocumentView::indentLeft(bool registerUndo) { indent(-1, registerUndo); }

void DocumentView::indent(int32_t direction, bool registerUndo) {
    formatParagraphs(
        registerUndo,
        [](DocumentObjectContainer* container, DocumentView* view, int32_t inwards) {
            SelectionRange* selection = view->selectionRange();
            if (selection->selected() && inwards > 0) container->indentRightAtSelectionRange(selection);
            else if (selection->selected()) container->indentLeftAtSelectionRange(selection);
            else if (inwards > 0) container->indentRightAtInsertionPoint(view->insertionPoint());
            else container->indentLeftAtInsertionPoint(view->insertionPoint());
        },
        direction);
}

void DocumentView::setCellBackgroundColour(uint32_t colour, bool registerUndo) {
    DocumentObject* paragraph = m_pInsertionPoint->paragraph();
    auto* cell = paragraph ? cast<TableCell>(paragraph->parent()) : nullptr;
    if (!cell) return;
    if (registerUndo) registerUndoRecord(UndoCellStyle::initWithDocument(cell));
    cell->setBackgroundColour(colour);
}

}  // namespace tsr
